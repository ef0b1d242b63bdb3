/*
 * Shared test helpers: reproducible noise and sine buffers, an RMS level in decibels, and a gtest
 * fixture that owns a TarvelAudioProcessor and drives it like a host. Tests set parameters through
 * set, call prepare before process, and may switch to a mono layout first. process copies the
 * input and runs it through processBlock block by block, calling an optional hook before each
 * block so parameters can change mid-stream.
 */
#pragma once

#include "processor/TarvelAudioProcessor.h"

#include <gtest/gtest.h>

#include <functional>

/** Test signals and a processor driven the way a host drives it. */
namespace testsignals
{
    inline juce::AudioBuffer<float> noise (int numChannels, int numSamples, float amplitude = 0.5f, juce::int64 seed = 1)
    {
        /* Seeded, so the same seed gives the same buffer in every run; samples are uniform in
           [-amplitude, amplitude). */
        juce::Random random (seed);
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        for (int c = 0; c < numChannels; ++c)
            for (int n = 0; n < numSamples; ++n)
                buffer.setSample (c, n, amplitude * (2.0f * random.nextFloat() - 1.0f));
        return buffer;
    }

    /** A stereo sine: left = a sin, right = rightFactor * a sin. */
    inline juce::AudioBuffer<float> sine (double frequency, double sampleRate, int numSamples,
                                          float amplitude, float rightFactor)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        for (int n = 0; n < numSamples; ++n)
        {
            /* Phase is computed directly from n, e.g. 1000 Hz at 48000 Hz advances 2π/48 per
               sample. */
            const auto value = amplitude * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * frequency * n / sampleRate));
            buffer.setSample (0, n, value);
            buffer.setSample (1, n, rightFactor * value);
        }
        return buffer;
    }

    inline double rmsDb (const juce::AudioBuffer<float>& buffer, int channel, int start, int numSamples)
    {
        double sum = 0.0;
        for (int n = start; n < start + numSamples; ++n)
            sum += static_cast<double> (buffer.getSample (channel, n)) * buffer.getSample (channel, n);
        /* Mean square to dB with 10·log10: a full-scale sine, mean square 0.5, gives about -3.01
           dB, and a silent range gives minus infinity. */
        return 10.0 * std::log10 (sum / numSamples);
    }
}

class ProcessorFixture : public ::testing::Test
{
public:
    /** Mono in, mono out; false when the processor refuses it. */
    static bool setMonoLayout (juce::AudioProcessor& target)
    {
        /* One input and one output bus, both mono; setBusesLayout returns whether the processor
           accepted the layout. */
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::mono());
        layout.outputBuses.add (juce::AudioChannelSet::mono());
        return target.setBusesLayout (layout);
    }

protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    TarvelAudioProcessor processor;

    void set (const char* id, float value) { processor.setParameterValue (id, value); }

    /** Every parameter off its default, at values no factory preset uses, so any write shows. */
    void setEveryParameterAwayFromItsDefault()
    {
        set (ParameterIds::power, 0.0f);
        set (ParameterIds::width, 137.5f);
        set (ParameterIds::monoBassEnabled, 1.0f);
        set (ParameterIds::monoBassFreq, 333.0f);
        set (ParameterIds::balance, -12.34f);
        set (ParameterIds::mono, 1.0f);
        set (ParameterIds::sideMonitor, 1.0f);
        set (ParameterIds::swapLR, 1.0f);
        set (ParameterIds::invertL, 1.0f);
        set (ParameterIds::invertR, 1.0f);
        set (ParameterIds::output, -7.25f);
    }

    /** Prepares at the current parameter values, so every ramp starts settled. */
    void prepare (double rate = sampleRate, int block = blockSize)
    {
        /* Rate and block size are set on the processor before prepareToPlay, as a host does, so
           both calls see the same values. */
        processor.setRateAndBufferSizeDetails (rate, block);
        processor.prepareToPlay (rate, block);
    }

    void useMonoLayout() { ASSERT_TRUE (setMonoLayout (processor)); }

    /** Runs the whole buffer through the processor in blocks and returns the result. */
    juce::AudioBuffer<float> process (const juce::AudioBuffer<float>& input, int block = blockSize,
                                      const std::function<void (int blockIndex)>& beforeBlock = {})
    {
        /* A copy of the input, processed in place. */
        juce::AudioBuffer<float> output (input);
        juce::MidiBuffer midi;
        int blockIndex = 0;

        for (int start = 0; start < output.getNumSamples(); start += block)
        {
            /* The hook runs before its block, with index 0 for the first. */
            if (beforeBlock)
                beforeBlock (blockIndex++);

            /* The last block may be short: 1200 samples in blocks of 512 give 512, 512 and 176. */
            const auto count = juce::jmin (block, output.getNumSamples() - start);
            /* The view refers to output's own channel data from start, so processBlock writes
               straight into output. */
            juce::AudioBuffer<float> view (output.getArrayOfWritePointers(), output.getNumChannels(), start, count);
            processor.processBlock (view, midi);
        }

        return output;
    }
};
