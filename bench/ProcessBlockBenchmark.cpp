// Cost of processBlock per stereo frame, against a reference kernel holding only the
// work no exact implementation can avoid: the crossover's three filter stages (two
// cascaded high-pass stages on the side signal, the all-pass on the mid) and the three
// meter sums. One more case runs processBlock as a host's audio thread does (many
// instances, then a sleep until the next period), where the processor wakes with cold
// caches each period: the figure to compare in-host measurements with.

#include "engine/CrossoverFilter.h"
#include "processor/TarvelAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    const char* const kernelName = "ReferenceKernel";

    juce::AudioBuffer<float> makeNoise()
    {
        juce::Random random (1);
        juce::AudioBuffer<float> buffer (2, blockSize);
        for (int c = 0; c < 2; ++c)
            for (int n = 0; n < blockSize; ++n)
                buffer.setSample (c, n, 0.5f * random.nextFloat() - 0.25f);
        return buffer;
    }

    void reportFrames (benchmark::State& state)
    {
        // Shown as seconds per frame with an SI prefix: "6.5n" is 6.5 ns.
        state.counters["per_frame"] = benchmark::Counter (static_cast<double> (state.iterations()) * blockSize,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    using Setup = void (*) (TarvelAudioProcessor&);
    using BeforeBlock = void (*) (TarvelAudioProcessor&, std::int64_t block);

    void runProcessor (benchmark::State& state, Setup setup, BeforeBlock beforeBlock)
    {
        TarvelAudioProcessor processor;
        setup (processor);
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);

        const auto source = makeNoise();
        auto buffer = source;
        juce::MidiBuffer midi;
        std::int64_t block = 0;

        // Let every ramp settle before measuring.
        for (int i = 0; i < 20; ++i)
            processor.processBlock (buffer, midi);

        for (auto _ : state)
        {
            // Feeding the output back in keeps the signal alive without a copy per block.
            if (beforeBlock == nullptr)
            {
                processor.processBlock (buffer, midi);
            }
            else
            {
                // Only the block is timed, not the host telling the plug-in about new values, and
                // by the clock around it (manual time): pausing the benchmark's CPU-time clock for
                // every block costs more than the block, and far more on some systems than others.
                beforeBlock (processor, block);
                const auto start = std::chrono::steady_clock::now();
                processor.processBlock (buffer, midi);
                state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
            }
            ++block;

            benchmark::DoNotOptimize (buffer.getReadPointer (0));
            if (block % 64 == 0)
                buffer.makeCopyOf (source, true);
        }

        reportFrames (state);
    }

    void neutral (TarvelAudioProcessor&) {}

    void everyFeature (TarvelAudioProcessor& p)
    {
        p.setParameterValue (ParameterIds::monoBassEnabled, 1.0f);
        p.setParameterValue (ParameterIds::width, 150.0f);
        p.setParameterValue (ParameterIds::balance, 20.0f);
        p.setParameterValue (ParameterIds::invertL, 1.0f);
        p.setParameterValue (ParameterIds::output, -3.0f);
    }

    void powerOff (TarvelAudioProcessor& p) { p.setParameterValue (ParameterIds::power, 0.0f); }

    void changeEveryTarget (TarvelAudioProcessor& p, std::int64_t block)
    {
        const auto odd = (block & 1) != 0;
        p.setParameterValue (ParameterIds::width, odd ? 80.0f : 120.0f);
        p.setParameterValue (ParameterIds::balance, odd ? -10.0f : 10.0f);
        p.setParameterValue (ParameterIds::output, odd ? -3.0f : -2.0f);
        p.setParameterValue (ParameterIds::monoBassFreq, odd ? 100.0f : 140.0f);
        p.setParameterValue (ParameterIds::monoBassEnabled, odd ? 1.0f : 0.0f);
        p.setParameterValue (ParameterIds::mono, odd ? 1.0f : 0.0f);
        p.setParameterValue (ParameterIds::sideMonitor, odd ? 0.0f : 1.0f);
        p.setParameterValue (ParameterIds::swapLR, odd ? 1.0f : 0.0f);
        p.setParameterValue (ParameterIds::invertL, odd ? 0.0f : 1.0f);
        p.setParameterValue (ParameterIds::invertR, odd ? 1.0f : 0.0f);
    }

    void ProcessNeutral (benchmark::State& state) { runProcessor (state, neutral, nullptr); }
    void ProcessEveryFeatureSettled (benchmark::State& state) { runProcessor (state, everyFeature, nullptr); }
    void ProcessEveryControlRamping (benchmark::State& state) { runProcessor (state, everyFeature, changeEveryTarget); }
    void ProcessPowerOff (benchmark::State& state) { runProcessor (state, powerOff, nullptr); }

    struct Stage
    {
        float ic1eq = 0.0f, ic2eq = 0.0f;

        template <bool allPass>
        float process (float x, const CrossoverCoefficients& c)
        {
            const auto d = x - ic2eq;
            const auto bandPass = c.a1 * ic1eq + c.a2 * d;
            const auto lowPass = ic2eq + c.a2 * ic1eq + c.a3 * d;
            ic1eq = 2.0f * bandPass - ic1eq;
            ic2eq = 2.0f * lowPass - ic2eq;
            if constexpr (allPass)
                return x - 2.0f * CrossoverFilter::damping * bandPass;
            else
                return x - CrossoverFilter::damping * bandPass - lowPass;
        }
    };

    /** Twenty instances with a buffer each take turns on 1024-frame blocks; after each round
        the thread sleeps until the next period at 48 kHz, as an audio thread waits for the
        interface. Before each call the block is written afresh, as the processor ahead of a
        plug-in in a host's chain writes it. Only the processBlock calls are timed (wall
        clock, as hosts time them). */
    void ProcessNeutralInHostRhythm (benchmark::State& state)
    {
        constexpr int instances = 20, hostBlockSize = 1024;
        const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration> (
            std::chrono::duration<double> (hostBlockSize / sampleRate));

        juce::AudioBuffer<float> source (2, hostBlockSize);
        juce::Random random (1);
        for (int c = 0; c < 2; ++c)
            for (int n = 0; n < hostBlockSize; ++n)
                source.setSample (c, n, 0.5f * random.nextFloat() - 0.25f);

        std::vector<std::unique_ptr<TarvelAudioProcessor>> processors;
        std::vector<juce::AudioBuffer<float>> buffers;
        juce::MidiBuffer midi;

        for (int i = 0; i < instances; ++i)
        {
            auto& processor = *processors.emplace_back (std::make_unique<TarvelAudioProcessor>());
            processor.setRateAndBufferSizeDetails (sampleRate, hostBlockSize);
            processor.prepareToPlay (sampleRate, hostBlockSize);
            buffers.emplace_back (2, hostBlockSize);
        }

        auto nextPeriod = std::chrono::steady_clock::now();

        for (auto _ : state)
        {
            std::chrono::duration<double> processing {};

            for (int i = 0; i < instances; ++i)
            {
                auto& buffer = buffers[(size_t) i];
                for (int c = 0; c < 2; ++c)
                    buffer.copyFrom (c, 0, source, c, 0, hostBlockSize);

                const auto start = std::chrono::steady_clock::now();
                processors[(size_t) i]->processBlock (buffer, midi);
                processing += std::chrono::steady_clock::now() - start;
            }

            state.SetIterationTime (processing.count() / instances);
            nextPeriod += period;
            std::this_thread::sleep_until (nextPeriod);
        }

        state.counters["per_frame"] = benchmark::Counter (static_cast<double> (state.iterations()) * hostBlockSize,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }

    void ReferenceKernel (benchmark::State& state)
    {
        const auto coefficients = CrossoverFilter::computeCoefficients (120.0f, sampleRate);
        auto buffer = makeNoise();
        Stage first, second, mid;
        std::array<float, blockSize> allPassedMid {};

        for (auto _ : state)
        {
            auto* left = buffer.getWritePointer (0);
            auto* right = buffer.getWritePointer (1);
            double sumLeft = 0.0, sumRight = 0.0, sumProduct = 0.0;

            for (int n = 0; n < blockSize; ++n)
            {
                const auto l = left[n], r = right[n];
                const auto side = (l - r) * 0.5f;
                left[n] = second.process<false> (first.process<false> (side, coefficients), coefficients);
                allPassedMid[(size_t) n] = mid.process<true> ((l + r) * 0.5f, coefficients);
                sumLeft += static_cast<double> (l) * l;
                sumRight += static_cast<double> (r) * r;
                sumProduct += static_cast<double> (l) * r;
            }

            benchmark::DoNotOptimize (sumLeft);
            benchmark::DoNotOptimize (sumRight);
            benchmark::DoNotOptimize (sumProduct);
            benchmark::DoNotOptimize (allPassedMid.data());
            benchmark::ClobberMemory();
        }

        reportFrames (state);
    }

    /** Prints the usual table, then each case as a multiple of the reference kernel, in CPU
        time so that other processes on the machine do not skew the ratios. */
    class RatioReporter : public benchmark::ConsoleReporter
    {
    public:
        void ReportRuns (const std::vector<Run>& runs) override
        {
            ConsoleReporter::ReportRuns (runs);
            for (const auto& run : runs)
                if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                    nanosecondsPerFrame[run.benchmark_name()] = run.counters.at ("per_frame") * 1.0e9;
        }

        void Finalize() override
        {
            ConsoleReporter::Finalize();
            const auto kernel = nanosecondsPerFrame.find (kernelName);
            if (kernel == nanosecondsPerFrame.end())
                return;

            std::cout << "\n"
                      << std::left << std::setw (42) << "case" << std::setw (14) << "ns/frame"
                      << "x kernel\n";
            for (const auto& [name, nanoseconds] : nanosecondsPerFrame)
                std::cout << std::setw (42) << name << std::setw (14) << std::fixed << std::setprecision (2)
                          << nanoseconds << std::setprecision (3) << nanoseconds / kernel->second << "\n";
        }

    private:
        std::map<std::string, double> nanosecondsPerFrame;
    };
}

BENCHMARK (ReferenceKernel);
BENCHMARK (ProcessNeutral);
BENCHMARK (ProcessEveryFeatureSettled);
BENCHMARK (ProcessEveryControlRamping)->UseManualTime();
BENCHMARK (ProcessPowerOff);
BENCHMARK (ProcessNeutralInHostRhythm)->UseManualTime()->Iterations (250);

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    benchmark::Initialize (&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
