/*
 * Pushes the processor through extreme sample rates, block sizes, channel layouts, parameter
 * values and input signals, and checks that every output sample and meter reading stays finite and
 * that processBlock does not allocate. sweep drives one processor: for each signal it fills a
 * scratch buffer, automates the parameters, wraps the first samples of the buffer as a block of
 * the schedule's current size, processes that block under an AllocationCounter, then counts
 * non-finite samples and meter readings and keeps the first fault for the failure message. The
 * first test builds a fresh processor for every combination and sets the layout and every stage
 * before prepareToPlay.
 */
#include "AllocationCounter.h"
#include "ProcessorFixture.h"

namespace id = ParameterIds;

namespace
{
    enum class Signal { silence, fullScaleNoise, denormals, notANumber, infinity };

    const char* nameOf (Signal signal)
    {
        switch (signal)
        {
            case Signal::silence:        return "silence";
            case Signal::fullScaleNoise: return "full-scale noise";
            case Signal::denormals:      return "denormal-range input";
            case Signal::notANumber:     return "NaN";
            case Signal::infinity:       return "infinity";
        }

        return "";
    }

    /** Non-finite samples are mixed into noise, so the finite neighbours still flow through the filters. */
    void fill (juce::AudioBuffer<float>& buffer, Signal signal, juce::Random& random)
    {
        // Multiplying the smallest denormal by 1 to 2^22 keeps every value below the smallest
        // normal float, which is 2^23 times it, so the whole input stays in the denormal range.
        constexpr auto smallestDenormal = std::numeric_limits<float>::denorm_min();
        const auto noise = [&random] { return 2.0f * random.nextFloat() - 1.0f; };

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        {
            for (int n = 0; n < buffer.getNumSamples(); ++n)
            {
                // Signs alternate from sample to sample and between the two channels, so
                // neighbouring samples and the channels carry opposite values.
                const auto sign = (n + channel) % 2 == 0 ? 1.0f : -1.0f;
                auto value = 0.0f;

                switch (signal)
                {
                    case Signal::silence:        break;
                    case Signal::fullScaleNoise: value = noise(); break;
                    case Signal::denormals:      value = sign * smallestDenormal * static_cast<float> (1 + random.nextInt (1 << 22)); break;
                    // Channel 0 gets a non-finite sample at n = 0, 3, 6 and channel 1 at n = 1, 4,
                    // 7; the samples between stay finite noise.
                    case Signal::notANumber:     value = n % 3 == channel ? std::numeric_limits<float>::quiet_NaN() : noise(); break;
                    case Signal::infinity:       value = n % 3 == channel ? sign * std::numeric_limits<float>::infinity() : noise(); break;
                }

                buffer.setSample (channel, n, value);
            }
        }
    }

    // The sample count is passed explicitly because the blocks in sweep use only the start of a
    // buffer sized to the largest block.
    int countNonFinite (const juce::AudioBuffer<float>& buffer, int numSamples)
    {
        int count = 0;
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int n = 0; n < numSamples; ++n)
                count += std::isfinite (buffer.getSample (channel, n)) ? 0 : 1;
        return count;
    }

    struct BlockSchedule
    {
        const char* name;
        std::vector<int> sizes;   // used in turn, over and over

        // The schedule must list at least one size, since an empty list would dereference its end.
        int largest() const { return *std::max_element (sizes.begin(), sizes.end()); }
    };

    /** Every stage of the chain in use, including the crossover at its highest cutoff. */
    void useEveryStage (TarvelAudioProcessor& processor)
    {
        processor.setParameterValue (id::width, 180.0f);
        processor.setParameterValue (id::monoBassEnabled, 1.0f);
        processor.setParameterValue (id::monoBassFreq, 400.0f);
        processor.setParameterValue (id::balance, -30.0f);
        processor.setParameterValue (id::swapLR, 1.0f);
        processor.setParameterValue (id::invertL, 1.0f);
        processor.setParameterValue (id::output, 12.0f);
    }

    /** Automation between blocks keeps every ramp moving; Power stays on, so the processing path runs. */
    void automate (TarvelAudioProcessor& processor, int blockIndex)
    {
        // Each multiplier and modulus walks a parameter across its range from block to block:
        // width goes 0, 37, 74 and wraps at 201 (block 6 gives 21), balance spans -100 to 100, the
        // cutoff 40 to 400 and the output -18 to 12, while mono flips every 3 blocks, side monitor
        // every 5 and invert right every 2.
        processor.setParameterValue (id::width, static_cast<float> ((blockIndex * 37) % 201));
        processor.setParameterValue (id::monoBassFreq, 40.0f + static_cast<float> ((blockIndex * 53) % 361));
        processor.setParameterValue (id::balance, static_cast<float> ((blockIndex * 29) % 201 - 100));
        processor.setParameterValue (id::mono, static_cast<float> ((blockIndex / 3) % 2));
        processor.setParameterValue (id::sideMonitor, static_cast<float> ((blockIndex / 5) % 2));
        processor.setParameterValue (id::invertR, static_cast<float> ((blockIndex / 2) % 2));
        processor.setParameterValue (id::output, static_cast<float> ((blockIndex * 7) % 31 - 18));
    }

    struct SweepResult
    {
        int nonFiniteSamples = 0;
        int nonFiniteMeterReadings = 0;
        std::size_t allocations = 0;
        juce::String firstFault;
    };

    /** Streams samplesPerSignal samples of each signal through the processor in the schedule's block sizes. */
    SweepResult sweep (TarvelAudioProcessor& processor, const BlockSchedule& schedule,
                       std::initializer_list<Signal> signals, int samplesPerSignal)
    {
        SweepResult result;
        // The buffer is sized once to the largest block, and every block is a view into it, so no
        // buffer is allocated during the sweep.
        juce::AudioBuffer<float> buffer (processor.getMainBusNumInputChannels(), schedule.largest());
        juce::MidiBuffer midi;
        juce::Random random (3);
        int blockIndex = 0;

        for (const auto signal : signals)
        {
            // blockIndex carries on across signals, so the schedule position and the automation
            // keep moving instead of starting over for each signal.
            for (int done = 0; done < samplesPerSignal; ++blockIndex)
            {
                const auto size = schedule.sizes[static_cast<size_t> (blockIndex) % schedule.sizes.size()];
                // The whole buffer is refilled, even where the block uses only a part of it.
                fill (buffer, signal, random);
                automate (processor, blockIndex);

                // The block refers to the buffer's channel data without copying, covering its
                // first size samples; a size of 0 still hands an empty block to processBlock.
                juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), 0, size);
                {
                    // The counter covers processBlock alone, so filling, automating and reading
                    // the meters do not count as allocations.
                    const AllocationCounter counter;
                    processor.processBlock (block, midi);
                    result.allocations += counter.getCount();
                }

                const auto nonFinite = countNonFinite (block, size);
                const auto correlation = processor.getCorrelation();
                // The range check on the correlation also rejects a NaN, because every comparison
                // with NaN is false.
                const auto metersFinite = std::isfinite (processor.getOutputLevelLeftDb()) && std::isfinite (processor.getOutputLevelRightDb())
                                       && correlation >= -1.0f && correlation <= 1.0f;

                result.nonFiniteSamples += nonFinite;
                result.nonFiniteMeterReadings += metersFinite ? 0 : 1;

                // Only the first fault is kept, naming its block index and signal for the failure
                // message.
                if (result.firstFault.isEmpty() && (nonFinite > 0 || ! metersFinite))
                    result.firstFault = juce::String ("first in block ") + juce::String (blockIndex) + " of " + nameOf (signal);

                // A schedule of empty blocks only would never finish.
                done += juce::jmax (size, 1);
            }
        }

        return result;
    }
}

TEST (ExtremeSettingsTest, EveryRateBlockSizeAndSignalGivesFiniteOutputWithoutAllocating)
{
    constexpr auto nan = std::numeric_limits<double>::quiet_NaN();
    constexpr auto infinity = std::numeric_limits<double>::infinity();
    // Zero, negative, NaN and infinite rates are included next to real ones, so prepareToPlay and
    // the filters must cope with rates no host should send.
    const double rates[] { 800.0, 8000.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0,
                           0.0, -48000.0, nan, infinity, -infinity };

    const BlockSchedule schedules[] {
        { "1", { 1 } }, { "2", { 2 } }, { "3", { 3 } }, { "64", { 64 } }, { "511", { 511 } },
        { "4096", { 4096 } }, { "8192", { 8192 } },
        { "changing every call", { 0, 1, 7, 512, 0, 8192, 3, 4096, 2, 511, 64, 0 } },
    };

    constexpr int announcedBlockSize = 512;   // hosts do send bigger blocks than they announce

    // 2 layouts × 12 rates × 8 schedules give 192 fresh processors, each streaming at least 6 ×
    // 4096 samples.
    for (const auto channels : { 2, 1 })
    {
        for (const auto rate : rates)
        {
            for (const auto& schedule : schedules)
            {
                SCOPED_TRACE (juce::String (channels == 2 ? "stereo" : "mono") + " at " + juce::String (rate)
                              + " Hz, blocks of " + schedule.name);

                TarvelAudioProcessor processor;
                if (channels == 1)
                {
                    // The mono layout has to be in place before the rate is set and prepareToPlay
                    // runs, so that the processor prepares for one channel.
                    ASSERT_TRUE (ProcessorFixture::setMonoLayout (processor));
                }

                useEveryStage (processor);
                // The processor is given the same rate and announced block size that prepareToPlay
                // receives.
                processor.setRateAndBufferSizeDetails (rate, announcedBlockSize);
                processor.prepareToPlay (rate, announcedBlockSize);

                // Noise again at the end: a non-finite input must leave nothing behind in the filters.
                const auto result = sweep (processor, schedule,
                                           { Signal::silence, Signal::fullScaleNoise, Signal::denormals,
                                             Signal::notANumber, Signal::infinity, Signal::fullScaleNoise },
                                           4096);

                EXPECT_EQ (0, result.nonFiniteSamples) << result.firstFault;
                EXPECT_EQ (0, result.nonFiniteMeterReadings) << result.firstFault;
                EXPECT_EQ (0u, result.allocations);
            }
        }
    }
}

TEST (ExtremeSettingsTest, AHostSendingNonFiniteParameterValuesStillGetsFiniteOutput)
{
    for (const auto hostValue : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE (hostValue);
        TarvelAudioProcessor processor;
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);

        // A host writes normalised values straight into the parameters, unchecked; Power
        // stays on, since a switch reads a NaN as off and would bypass the chain.
        for (const auto* parameterId : id::all)
            if (juce::String (parameterId) != id::power)
                processor.getValueTreeState().getParameter (parameterId)->setValueNotifyingHost (hostValue);

        auto buffer = testsignals::noise (2, 512);
        juce::MidiBuffer midi;
        // One block of the size announced to prepareToPlay is enough, since the parameter values
        // are already non-finite when it starts.
        processor.processBlock (buffer, midi);

        EXPECT_EQ (0, countNonFinite (buffer, 512));
    }
}
