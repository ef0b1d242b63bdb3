#pragma once

#include "engine/StereoEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

/** Test signals for the engine alone: plain channels of samples. */
namespace testsignals
{
    constexpr double twoPi = 6.283185307179586476925286766559;

    class Signal
    {
    public:
        Signal (int numChannels, int numSamples)
            : channels ((size_t) numChannels, std::vector<float> ((size_t) numSamples, 0.0f)) {}

        int getNumChannels() const { return (int) channels.size(); }
        int getNumSamples() const { return channels.empty() ? 0 : (int) channels.front().size(); }

        float getSample (int channel, int n) const { return channels[(size_t) channel][(size_t) n]; }
        void setSample (int channel, int n, float value) { channels[(size_t) channel][(size_t) n] = value; }

        const float* getReadPointer (int channel, int start = 0) const { return channels[(size_t) channel].data() + start; }
        float* getWritePointer (int channel, int start = 0) { return channels[(size_t) channel].data() + start; }

    private:
        std::vector<std::vector<float>> channels;
    };

    /** A small deterministic generator, the same on every platform. */
    class Random
    {
    public:
        explicit Random (std::uint64_t seed) : state (seed * 0x9e3779b97f4a7c15ull + 1) {}

        /** Uniform in [0, 1). */
        float nextFloat() { return static_cast<float> (next() >> 40) * 0x1.0p-24f; }

        /** Uniform in [0, limit). */
        int nextInt (int limit) { return static_cast<int> ((next() >> 33) % static_cast<std::uint64_t> (limit)); }

        bool nextBool() { return (next() >> 63) != 0; }

    private:
        std::uint64_t next()
        {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            return state;
        }

        std::uint64_t state;
    };

    inline Signal noise (int numChannels, int numSamples, float amplitude = 0.5f, std::uint64_t seed = 1)
    {
        Random random (seed);
        Signal signal (numChannels, numSamples);
        for (int c = 0; c < numChannels; ++c)
            for (int n = 0; n < numSamples; ++n)
                signal.setSample (c, n, amplitude * (2.0f * random.nextFloat() - 1.0f));
        return signal;
    }

    /** A stereo sine: left = a sin, right = rightFactor * a sin. */
    inline Signal sine (double frequency, double sampleRate, int numSamples, float amplitude, float rightFactor)
    {
        Signal signal (2, numSamples);
        for (int n = 0; n < numSamples; ++n)
        {
            const auto value = amplitude * static_cast<float> (std::sin (twoPi * frequency * n / sampleRate));
            signal.setSample (0, n, value);
            signal.setSample (1, n, rightFactor * value);
        }
        return signal;
    }

    inline double rmsDb (const Signal& signal, int channel, int start, int numSamples)
    {
        double sum = 0.0;
        for (int n = start; n < start + numSamples; ++n)
            sum += static_cast<double> (signal.getSample (channel, n)) * signal.getSample (channel, n);
        return 10.0 * std::log10 (sum / numSamples);
    }
}

/** One block in place, every channel of the signal both in and out, as the plug-in runs it. */
inline void processInPlace (StereoEngine& engine, testsignals::Signal& signal, int start, int count,
                            const EngineParameters& parameters)
{
    std::vector<float*> channels;
    for (int c = 0; c < signal.getNumChannels(); ++c)
        channels.push_back (signal.getWritePointer (c, start));

    engine.process (channels.data(), signal.getNumChannels(), channels.data(), signal.getNumChannels(),
                    count, parameters);
}

/** An engine driven in blocks the way the plug-in drives it, in place on the host's buffer. */
class EngineFixture : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    StereoEngine engine;
    EngineParameters parameters;

    /** Prepares at the current parameter values, so every ramp starts settled. */
    void prepare (double rate = sampleRate) { engine.prepare (rate, parameters); }

    /** Runs the whole signal through the engine in blocks and returns the result. */
    testsignals::Signal process (const testsignals::Signal& input, int block = blockSize,
                                 const std::function<void (int blockIndex)>& beforeBlock = {})
    {
        auto output = input;
        int blockIndex = 0;

        for (int start = 0; start < output.getNumSamples(); start += block)
        {
            if (beforeBlock)
                beforeBlock (blockIndex++);

            processInPlace (engine, output, start, std::min (block, output.getNumSamples() - start), parameters);
        }

        return output;
    }

    /** A fresh engine prepared with the given settings runs the signal in one block. */
    static testsignals::Signal processSettled (const EngineParameters& settings, const testsignals::Signal& input)
    {
        StereoEngine fresh;
        fresh.prepare (sampleRate, settings);
        auto output = input;
        processInPlace (fresh, output, 0, output.getNumSamples(), settings);
        return output;
    }
};
