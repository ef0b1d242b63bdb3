// The engine is optimised (chunked passes, a crossover run without per-sample checks when
// it can prove they would not fire). This straightforward per-sample model of the same
// chain pins its output bit for bit, through ramps, bypass, mono and hostile input.

#include "EngineFixture.h"

#include "engine/CrossoverFilter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>

using testsignals::Random;
using testsignals::Signal;

namespace
{
    /** A linear ramp, step by step: a new target restarts the ramp from the current value
        over the whole ramp length; the last step lands exactly on the target. */
    class LinearRamp
    {
    public:
        // The ramp length is floor(seconds × rate) steps. For example, 0.02 s gives 960 steps at
        // 48 kHz and 16 at 800 Hz. Calling this also snaps the current value to the target, ending
        // any ramp in progress.
        void reset (double sampleRate, double seconds)
        {
            rampSteps = static_cast<int> (std::floor (seconds * sampleRate));
            setCurrentAndTargetValue (target);
        }

        void setCurrentAndTargetValue (float value)
        {
            current = target = value;
            countdown = 0;
        }

        // Setting the same target again does not restart the ramp. A ramp length of zero jumps
        // straight to the new value. Otherwise the step spreads the remaining distance over the
        // full length.
        void setTargetValue (float value)
        {
            if (value == target)
                return;

            if (rampSteps <= 0)
            {
                setCurrentAndTargetValue (value);
                return;
            }

            target = value;
            countdown = rampSteps;
            step = (target - current) / static_cast<float> (countdown);
        }

        // The last step assigns the target itself rather than adding the step, so float rounding
        // cannot leave the value off target. For example, 3 steps from 0 to 1 give 0.333…, 0.666…,
        // then exactly 1.
        float getNextValue()
        {
            if (! isSmoothing())
                return target;

            --countdown;
            current = isSmoothing() ? current + step : target;
            return current;
        }

        bool isSmoothing() const { return countdown > 0; }
        float getCurrentValue() const { return current; }

    private:
        float current = 0.0f, target = 0.0f, step = 0.0f;
        int countdown = 0, rampSteps = 0;
    };

    /** The mid's all-pass stage, written out step by step: the side stages' steps with the
        output x - 2 k bp in place of the high-pass output. */
    struct MidAllPassStage
    {
        // These are the stage's two states. Both outputs are computed from the old states before
        // the states are replaced.
        float ic1eq = 0.0f, ic2eq = 0.0f;

        float process (float x, const CrossoverCoefficients& c)
        {
            // A non-finite input or state clears the stage and outputs 0 for this sample.
            if (! std::isfinite (x) || ! std::isfinite (ic1eq) || ! std::isfinite (ic2eq))
                return reset();

            const auto d = x - ic2eq;
            const auto bp = c.a1 * ic1eq + c.a2 * d;
            const auto lp = ic2eq + c.a2 * ic1eq + c.a3 * d;
            const auto y = x - 2.0f * CrossoverFilter::damping * bp;
            const auto next1 = 2.0f * bp - ic1eq;
            const auto next2 = 2.0f * lp - ic2eq;

            // Results are checked before they are stored, so an overflow leaves the state zeroed
            // rather than infinite.
            if (! std::isfinite (next1) || ! std::isfinite (next2) || ! std::isfinite (y))
                return reset();

            ic1eq = next1;
            ic2eq = next2;
            return y;
        }

        float reset()
        {
            ic1eq = ic2eq = 0.0f;
            return 0.0f;
        }
    };

    class ReferenceEngine
    {
    public:
        // Every ramp starts settled at its mapped target, the filters start cleared, and the
        // coefficient ramps start on the coefficients for the prepared frequency.
        void prepare (double rate, const EngineParameters& p)
        {
            sampleRate = rate;
            const auto targets = mapTargets (p);
            for (size_t i = 0; i < ramps.size(); ++i)
            {
                ramps[i].reset (sampleRate, rampSeconds[i]);
                ramps[i].setCurrentAndTargetValue (targets[i]);
            }
            resetFilters();
            filter.setCoefficients (CrossoverFilter::computeCoefficients (p.monoBassFreq, sampleRate));
            jumpCoefficients();
        }

        void process (float* left, float* right, int numSamples, const EngineParameters& p)
        {
            // The power ramp is updated before the bypass check. When power is off and its ramp
            // has settled near 0, the block is left untouched. The filters are cleared and the
            // coefficients snapped, and the other ramps are neither retargeted nor advanced.
            ramps[power].setTargetValue (p.power ? 1.0f : 0.0f);
            if (! p.power && ! ramps[power].isSmoothing() && ramps[power].getCurrentValue() <= 1.0e-6f)
            {
                resetFilters();
                filter.setCoefficients (CrossoverFilter::computeCoefficients (p.monoBassFreq, sampleRate));
                jumpCoefficients();
                return;
            }

            const auto targets = mapTargets (p);
            // Power is skipped here because its target was already set above.
            for (size_t i = 0; i < ramps.size(); ++i)
                if (i != power)
                    ramps[i].setTargetValue (targets[i]);

            // The coefficients are recomputed each block and reached through 0.03-second ramps, so
            // a frequency change glides instead of jumping.
            const auto c = CrossoverFilter::computeCoefficients (p.monoBassFreq, sampleRate);
            coefficientRamps[0].setTargetValue (c.a1);
            coefficientRamps[1].setTargetValue (c.a2);
            coefficientRamps[2].setTargetValue (c.a3);

            for (int n = 0; n < numSamples; ++n)
            {
                // A non-finite input becomes 0. With no right channel, `r` copies `l`.
                auto l = std::isfinite (left[n]) ? left[n] : 0.0f;
                auto r = right == nullptr ? l : (std::isfinite (right[n]) ? right[n] : 0.0f);

                std::array<float, 10> v;
                // Every ramp advances once per sample, even one a branch below ignores, so the
                // timing stays in step with the engine.
                for (size_t i = 0; i < v.size(); ++i)
                    v[i] = ramps[i].getNextValue();
                filter.setCoefficients ({ coefficientRamps[0].getNextValue(), coefficientRamps[1].getNextValue(),
                                          coefficientRamps[2].getNextValue() });
                float wetL, wetR;

                if (right != nullptr)
                {
                    // The swap crossfades the channels: at 1, `ls` is `r` and `rs` is `l`; at 0.5,
                    // both are the average.
                    const auto ls = l + v[swap] * (r - l);
                    const auto rs = r + v[swap] * (l - r);
                    // 1 - 2v maps the invert ramp from 0 to 1 onto a gain running from 1 to -1.
                    const auto lp = (1.0f - 2.0f * v[invL]) * ls;
                    const auto rp = (1.0f - 2.0f * v[invR]) * rs;
                    // The halves make `l = m + s` and `r = m - s` hold again.
                    const auto m = (lp + rp) * 0.5f;
                    const auto s = (lp - rp) * 0.5f;
                    // Both filters run on every sample, even in the neutral case below, so their
                    // state stays current.
                    const auto h = filter.processSide (s);
                    const auto a = midStage.process (m, filter.getCoefficients());

                    // When every setting is neutral, the input passes through as it is, bit for
                    // bit, rather than through the mid/side round trip.
                    if (std::abs (v[width] - 1.0f) < 1.0e-7f && std::abs (v[balance]) < 1.0e-7f && v[monoBass] < 1.0e-7f
                        && v[mono] < 1.0e-7f && v[solo] < 1.0e-7f && v[swap] < 1.0e-7f && v[invL] < 1.0e-7f && v[invR] < 1.0e-7f)
                    {
                        wetL = l;
                        wetR = r;
                    }
                    else
                    {
                        // Mono bass crossfades the mid toward its all-pass output and the side
                        // toward the filtered side. Width then scales the side.
                        const auto m1 = m + v[monoBass] * (a - m);
                        const auto s2 = (s + v[monoBass] * (h - s)) * v[width];
                        // Balance turns down only the opposite channel. At +0.5 the left is halved
                        // and the right stays unchanged.
                        const auto lb = (m1 + s2) * (v[balance] > 0.0f ? 1.0f - v[balance] : 1.0f);
                        const auto rb = (m1 - s2) * (v[balance] < 0.0f ? 1.0f + v[balance] : 1.0f);
                        // Mono crossfades each channel toward their average. Solo then crossfades
                        // toward the side, `sb` on the left and `-sb` on the right.
                        const auto mn = (lb + rb) * 0.5f;
                        const auto lm = lb + v[mono] * (mn - lb);
                        const auto rm = rb + v[mono] * (mn - rb);
                        const auto sb = (lb - rb) * 0.5f;
                        wetL = lm + v[solo] * (sb - lm);
                        wetR = rm + v[solo] * (-sb - rm);
                    }
                }
                else
                {
                    // With a single channel, only the left inversion applies. Every other setting
                    // is ignored.
                    wetL = wetR = (1.0f - 2.0f * v[invL]) * l;
                }

                // Power crossfades from dry to wet, and the output gain applies to the wet signal
                // only.
                left[n] = l + v[power] * (wetL * v[gain] - l);
                if (right != nullptr)
                    right[n] = r + v[power] * (wetR * v[gain] - r);
            }
        }

    private:
        // These indices give the order of the ramps, `rampSeconds` and `mapTargets`.
        enum { width, balance, gain, power, monoBass, mono, solo, swap, invL, invR };
        // The shortest ramps, 0.01 s, come to 480 steps at 48 kHz and 8 at 800 Hz.
        static constexpr std::array<double, 10> rampSeconds { 0.02, 0.02, 0.02, 0.015, 0.025, 0.015, 0.015, 0.015, 0.01, 0.01 };

        static std::array<float, 10> mapTargets (const EngineParameters& p)
        {
            // Width maps 0 to 200 onto 0 to 2, and balance maps -100 to 100 onto -1 to 1. Switches
            // become 0 or 1.
            return { std::clamp (p.width * 0.01f, 0.0f, 2.0f), std::clamp (p.balance * 0.01f, -1.0f, 1.0f),
                     StereoEngine::outputDbToGain (p.outputDb), p.power ? 1.0f : 0.0f, p.monoBassEnabled ? 1.0f : 0.0f,
                     p.mono ? 1.0f : 0.0f, p.sideMonitor ? 1.0f : 0.0f, p.swapLR ? 1.0f : 0.0f,
                     p.invertL ? 1.0f : 0.0f, p.invertR ? 1.0f : 0.0f };
        }

        void resetFilters()
        {
            filter.reset();
            midStage.reset();
        }

        // The coefficient ramps are given their 0.03-second length and snapped to the filter's
        // present coefficients, so no glide follows.
        void jumpCoefficients()
        {
            const auto& c = filter.getCoefficients();
            for (auto& ramp : coefficientRamps)
                ramp.reset (sampleRate, 0.03);
            coefficientRamps[0].setCurrentAndTargetValue (c.a1);
            coefficientRamps[1].setCurrentAndTargetValue (c.a2);
            coefficientRamps[2].setCurrentAndTargetValue (c.a3);
        }

        // This value is used only until `prepare` sets the real rate.
        double sampleRate = 44100.0;
        std::array<LinearRamp, 10> ramps;
        std::array<LinearRamp, 3> coefficientRamps;
        CrossoverFilter filter;
        MidAllPassStage midStage;
    };

    EngineParameters randomParameters (Random& random)
    {
        // Each switch is on one time in four.
        const auto flip = [&random] { return random.nextInt (4) == 0; };
        EngineParameters p;
        // Power is on five times in six. Width and balance are neutral half the time and otherwise
        // in 0.01 steps. The frequency runs from 40 to 400 in 0.1 steps, and the output from -18
        // to 12 dB.
        p.power = random.nextInt (6) != 0;
        p.width = random.nextBool() ? 100.0f : std::round (random.nextFloat() * 20000.0f) / 100.0f;
        p.monoBassEnabled = flip();
        p.monoBassFreq = 40.0f + std::round (random.nextFloat() * 3600.0f) / 10.0f;
        p.balance = random.nextBool() ? 0.0f : std::round (random.nextFloat() * 20000.0f - 10000.0f) / 100.0f;
        p.mono = flip();
        p.sideMonitor = flip();
        p.swapLR = flip();
        p.invertL = flip();
        p.invertR = flip();
        p.outputDb = random.nextBool() ? 0.0f : std::round (random.nextFloat() * 3000.0f - 1800.0f) / 100.0f;
        return p;
    }

    // Mostly ordinary audio, with stretches of silence, denormals, huge values and non-finite samples.
    float hostileSample (Random& random)
    {
        // Each special value comes once in 400 draws, so 5 in 400 samples are hostile.
        switch (random.nextInt (400))
        {
            case 0: return std::numeric_limits<float>::quiet_NaN();
            case 1: return std::numeric_limits<float>::infinity();
            case 2: return -std::numeric_limits<float>::max();
            case 3: return 3.0e38f;
            case 4: return 1.0e-40f;
            default: return random.nextFloat() - 0.5f;
        }
    }

    // The comparison is bitwise, so -0 and +0 differ, while any two NaNs match whatever their
    // bits.
    bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0 || (std::isnan (a) && std::isnan (b)); }
}

TEST (ReferenceEngineTest, OutputMatchesThePerSampleModelBitForBit)
{
    // Each run uses mono or stereo at a normal rate and at 800 Hz, where the ramps last only a few
    // steps.
    for (const auto channels : { 2, 1 })
    {
        for (const auto rate : { 48000.0, 800.0 })
        {
            SCOPED_TRACE (std::to_string (channels) + " channel(s) at " + std::to_string (rate) + " Hz");
            // The seed comes from the channel count and the rate, for example 50000 for stereo at
            // 48 kHz, so each combination replays the same sequence.
            Random random (static_cast<std::uint64_t> (channels * 1000 + static_cast<int> (rate)));
            StereoEngine engine;
            ReferenceEngine reference;

            auto parameters = randomParameters (random);
            engine.prepare (rate, parameters);
            reference.prepare (rate, parameters);

            for (int block = 0; block < 300; ++block)
            {
                // One block in three gets new random parameters.
                if (random.nextInt (3) == 0)
                    parameters = randomParameters (random);

                // Block sizes run from 1 to 699 samples.
                const auto blockSize = 1 + random.nextInt (699);
                Signal signal (channels, blockSize);
                // Every fifth block is filled with hostile samples.
                const auto hostile = block % 5 == 4;
                for (int c = 0; c < channels; ++c)
                    for (int n = 0; n < blockSize; ++n)
                        signal.setSample (c, n, hostile ? hostileSample (random) : random.nextFloat() - 0.5f);

                auto expected = signal;
                // The reference works on its own copy, with no right channel when the signal is
                // mono.
                reference.process (expected.getWritePointer (0), channels > 1 ? expected.getWritePointer (1) : nullptr,
                                   blockSize, parameters);
                processInPlace (engine, signal, 0, blockSize, parameters);

                // `ASSERT_TRUE` stops the test at the first mismatch, so one message names the
                // exact block, channel and sample.
                for (int c = 0; c < channels; ++c)
                    for (int n = 0; n < blockSize; ++n)
                        ASSERT_TRUE (sameBits (expected.getSample (c, n), signal.getSample (c, n)))
                            << "block " << block << " channel " << c << " sample " << n << ": expected "
                            << expected.getSample (c, n) << ", got " << signal.getSample (c, n);
            }
        }
    }
}
