/*
 * Runs the stereo chain one block at a time. process maps the parameters to ramp targets and
 * copies input to output once Power has ramped fully off; otherwise it walks the block in chunks
 * of chunkSize. Each chunk takes per-sample values from rampRun while any ramp moves, or the
 * settled targets when none does. It splits into mid and side, runs the crossover in a loop of its
 * own, then writes the wet mix and the Power crossfade into the host buffer. Each chunk's output
 * is added to the meter sums during the next chunk's crossover or at the end of the block, and the
 * meter gets them once per block.
 */
#include "StereoEngine.h"

#include "SampleRate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
    // A ramp value this close to rest counts as rest when gainsFrom decides whether a frame is
    // neutral.
    constexpr float neutralTolerance = 1.0e-7f;

    float switchValue (bool on) noexcept { return on ? 1.0f : 0.0f; }
}

float StereoEngine::outputDbToGain (float decibels) noexcept
{
    if (! std::isfinite (decibels))
        return 1.0f;

    // The same floor as OutputMeter::silenceDb: at -100 dB or below the output is exactly zero.
    if (decibels <= -100.0f)
        return 0.0f;

    // Example: -6 dB gives 10^-0.3 ≈ 0.501.
    return std::pow (10.0f, decibels * 0.05f);
}

ControlRamps::Values StereoEngine::mapTargets (const EngineParameters& p, float outputGain) noexcept
{
    // A host can write a NaN straight into a parameter, and clamping lets NaN through:
    // such a control stays at its neutral value instead of silencing the output with NaN.
    const auto finiteOr = [] (float value, float neutral) { return std::isfinite (value) ? value : neutral; };

    ControlRamps::Values values {};
    // Percent to a factor: 100 gives 1, which is neutral, and 150 gives 1.5; anything above 200 is
    // held at 2.
    values[Control::width] = std::clamp (finiteOr (p.width, 100.0f) * 0.01f, 0.0f, 2.0f);
    // -100..100 becomes -1..1, where negative values favour the left channel.
    values[Control::balance] = std::clamp (finiteOr (p.balance, 0.0f) * 0.01f, -1.0f, 1.0f);
    values[Control::gain] = outputGain;
    // Switches become 0 or 1, so the ramps crossfade them instead of flipping them within a
    // sample.
    values[Control::power] = switchValue (p.power);
    values[Control::monoBass] = switchValue (p.monoBassEnabled);
    values[Control::mono] = switchValue (p.mono);
    values[Control::sideSolo] = switchValue (p.sideMonitor);
    values[Control::swap] = switchValue (p.swapLR);
    values[Control::invertLeft] = switchValue (p.invertL);
    values[Control::invertRight] = switchValue (p.invertR);
    return values;
}

const CrossoverCoefficients& StereoEngine::coefficientsFor (float monoBassFreq) noexcept
{
    // Written so that a NaN cutoff, equal to nothing, is worked out again each time.
    if (! (monoBassFreq == cachedCutoff))
    {
        // Computed with the current sampleRate. This is why prepare clears cachedCutoff after a
        // rate change.
        cachedCoefficients = CrossoverFilter::computeCoefficients (monoBassFreq, sampleRate);
        cachedCutoff = monoBassFreq;
    }

    return cachedCoefficients;
}

float StereoEngine::gainFor (float outputDb) noexcept
{
    // The initial pair of 0 dB and gain 1 already agree, so a first block at 0 dB needs no pow.
    if (! (outputDb == cachedGainDb))
    {
        cachedGain = outputDbToGain (outputDb);
        cachedGainDb = outputDb;
    }

    return cachedGain;
}

void StereoEngine::prepare (double newSampleRate, const EngineParameters& parameters) noexcept
{
    sampleRate = sanitiseSampleRate (newSampleRate);
    // A NaN matches no cutoff, so the next coefficientsFor call recomputes for the new rate even
    // if the cutoff is unchanged.
    cachedCutoff = std::numeric_limits<float>::quiet_NaN();

    // The filter state is cleared before it takes the coefficients, and ramps.reset starts every
    // control at its target with the same coefficients.
    crossover.reset();
    crossover.setCoefficients (coefficientsFor (parameters.monoBassFreq));
    ramps.reset (sampleRate, mapTargets (parameters, gainFor (parameters.outputDb)), crossover.getCoefficients());

    meter.reset();
}

void StereoEngine::process (const float* const* inputs, int numInputs,
                            float* const* outputs, int numOutputs,
                            int numSamples, const EngineParameters& parameters) noexcept
{
    // An empty or channelless call writes nothing and leaves the meter as it was.
    if (numInputs <= 0 || numOutputs <= 0 || numSamples <= 0)
        return;

    // Power's target is set before the bypass test, so switching Power back on starts its ramp.
    // Every other target is left alone while bypassed.
    ramps.setTarget (Control::power, switchValue (parameters.power));

    // The chain is bypassed only once Power is off and its ramp has settled near zero. During the
    // fade-out the full chain runs, so the crossfade against the dry signal completes.
    if (! parameters.power && ! ramps.isMoving (Control::power) && ramps.getCurrent (Control::power) <= 1.0e-6f)
    {
        processBypassed (inputs, numInputs, outputs, numOutputs, numSamples, parameters.monoBassFreq);
        return;
    }

    const auto targets = mapTargets (parameters, gainFor (parameters.outputDb));
    // Power is skipped here because its target was set above.
    for (size_t i = 0; i < targets.size(); ++i)
        if (i != Control::power)
            ramps.setTarget ((int) i, targets[i]);

    ramps.setCoefficientTargets (coefficientsFor (parameters.monoBassFreq));

    OutputMeter::Sums sums;

    // The stereo path needs two channels on both sides. Otherwise the first input feeds the first
    // output through the mono path, with no right output.
    if (numInputs >= 2 && numOutputs >= 2)
        processChannels<true> (inputs[0], inputs[1], outputs[0], outputs[1], numSamples, sums);
    else
        processChannels<false> (inputs[0], inputs[0], outputs[0], nullptr, numSamples, sums);

    // Output channels beyond two are silenced.
    for (int channel = 2; channel < numOutputs; ++channel)
        std::memset (outputs[channel], 0, sizeof (float) * static_cast<size_t> (numSamples));

    meter.publish (sums, numSamples, sampleRate);
}

void StereoEngine::processBypassed (const float* const* inputs, int numInputs, float* const* outputs, int numOutputs,
                                    int numSamples, float monoBassFreq) noexcept
{
    for (int channel = 0; channel < numOutputs; ++channel)
    {
        // An output with no matching input repeats the last input. memmove allows buffers that
        // overlap, and a buffer the host shares for input and output is not copied at all.
        const auto* source = inputs[std::min (channel, numInputs - 1)];
        if (source != outputs[channel])
            std::memmove (outputs[channel], source, sizeof (float) * static_cast<size_t> (numSamples));
    }

    // The filter is cleared and its coefficient ramps jump to the current cutoff, so leaving
    // bypass starts from a clean filter with no coefficient glide.
    crossover.reset();
    crossover.setCoefficients (coefficientsFor (monoBassFreq));
    ramps.jumpCoefficientsTo (crossover.getCoefficients());

    meter.publishBypassed();
}

// Always inlined: called per sample inside loops that only vectorise without calls in them.
template <typename ValueOf>
[[gnu::always_inline]] inline StereoEngine::FrameGains StereoEngine::gainsFrom (ValueOf valueOf) noexcept
{
    const auto balance = valueOf (Control::balance);

    FrameGains g;
    g.swap = valueOf (Control::swap);
    // An invert value of 0 gives +1 and 1 gives -1; while it ramps, the polarity passes through
    // zero.
    g.polarityLeft = 1.0f - 2.0f * valueOf (Control::invertLeft);
    g.polarityRight = 1.0f - 2.0f * valueOf (Control::invertRight);
    g.monoBass = valueOf (Control::monoBass);
    g.width = valueOf (Control::width);
    // Balance only turns down the opposite side. Example: +0.25 gives left 0.75 and right 1, and
    // -0.25 gives left 1 and right 0.75.
    g.balanceLeft = balance > 0.0f ? 1.0f - balance : 1.0f;
    g.balanceRight = balance < 0.0f ? 1.0f + balance : 1.0f;
    g.mono = valueOf (Control::mono);
    g.sideSolo = valueOf (Control::sideSolo);
    g.gain = valueOf (Control::gain);
    g.power = valueOf (Control::power);
    // Bitwise & evaluates every test without a branch. Gain and power take no part in this test,
    // since finishChunk applies them to neutral frames as well.
    g.neutral = (std::abs (g.width - 1.0f) < neutralTolerance) & (std::abs (balance) < neutralTolerance)
              & (g.monoBass < neutralTolerance) & (g.mono < neutralTolerance)
              & (g.sideSolo < neutralTolerance) & (g.swap < neutralTolerance)
              & (valueOf (Control::invertLeft) < neutralTolerance) & (valueOf (Control::invertRight) < neutralTolerance);
    return g;
}

namespace
{
    // Written as a plain comparison (false for NaN and infinities) so that loops using it vectorise.
    inline float cleaned (float sample) noexcept
    {
        // NaN and infinities become 0, so one bad input sample cannot spread through the crossover
        // state.
        return std::abs (sample) <= std::numeric_limits<float>::max() ? sample : 0.0f;
    }
}

// Swap and polarity, then the split into mid and side.
inline StereoEngine::MidSide StereoEngine::splitMidSide (const FrameGains& g, float left, float right) noexcept
{
    // swap crossfades the channels. At 0.5 both become (left + right) / 2, and at 1 they are
    // exchanged.
    const auto swappedLeft = left + g.swap * (right - left);
    const auto swappedRight = right + g.swap * (left - right);
    const auto polarisedLeft = g.polarityLeft * swappedLeft;
    const auto polarisedRight = g.polarityRight * swappedRight;
    // Example: left 1 and right 0 give mid 0.5 and side 0.5, and mid ± side recovers 1 and 0.
    return { (polarisedLeft + polarisedRight) * 0.5f, (polarisedLeft - polarisedRight) * 0.5f };
}

// Mono Bass, width, balance, mono and side solo. Mono Bass swaps in the crossover's
// outputs for both mid and side, so that only the low band of the side goes.
inline void StereoEngine::wetFrame (const FrameGains& g, MidSide ms, MidSide crossed,
                                    float& wetLeft, float& wetRight) noexcept
{
    // Fully on, the mid takes the crossover's all-passed mid and the side its high-passed side, so
    // only the side's low band is lost.
    const auto bassMonoMid = ms.mid + g.monoBass * (crossed.mid - ms.mid);
    const auto bassMonoSide = ms.side + g.monoBass * (crossed.side - ms.side);
    const auto scaledSide = bassMonoSide * g.width;
    // With width 1 and balance 0, mid ± side gives back the polarised left and right.
    const auto balancedLeft = (bassMonoMid + scaledSide) * g.balanceLeft;
    const auto balancedRight = (bassMonoMid - scaledSide) * g.balanceRight;

    const auto monoSum = (balancedLeft + balancedRight) * 0.5f;
    const auto monoLeft = balancedLeft + g.mono * (monoSum - balancedLeft);
    const auto monoRight = balancedRight + g.mono * (monoSum - balancedRight);

    // Side solo puts the side on the left and its negative on the right.
    const auto soloSide = (balancedLeft - balancedRight) * 0.5f;
    wetLeft = monoLeft + g.sideSolo * (soloSide - monoLeft);
    wetRight = monoRight + g.sideSolo * (-soloSide - monoRight);
}

template <bool stereo>
void StereoEngine::processChannels (const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                                    int numSamples, OutputMeter::Sums& sums) noexcept
{
    auto localSums = sums;
    // At the start nothing is pending. For mono, right aliases left, so the meter sees the one
    // output on both channels.
    PendingOutput pending { outLeft, stereo ? outRight : outLeft, 0 };

    for (int start = 0; start < numSamples; start += chunkSize)
    {
        // Only the last chunk can be shorter than chunkSize.
        const auto count = std::min (chunkSize, numSamples - start);
        const ChunkIo io { inLeft + start, stereo ? inRight + start : nullptr,
                           outLeft + start, stereo ? outRight + start : nullptr, count };

        // Chosen per chunk, so a ramp that settles mid-block switches to the constant path at the
        // next chunk.
        if (ramps.anyMoving())
        {
            // The ramps' values for the whole chunk, exactly as per-sample smoothing gives them.
            ramps.advance (count, rampRun);
            const auto& run = rampRun;

            processChunk<stereo, Neutrality::perSample> (
                io, localSums, pending,
                [&run] (int n) { return gainsFrom ([&run, n] (int control) { return run[(size_t) control][(size_t) n]; }); },
                [&run] (int n) {
                    return CrossoverCoefficients { run[Control::coefficientA1][(size_t) n],
                                                   run[Control::coefficientA2][(size_t) n],
                                                   run[Control::coefficientA3][(size_t) n] };
                });
        }
        else
        {
            // Settled: the same arithmetic on constants.
            const auto gains = gainsFrom ([this] (int control) { return ramps.getTarget (control); });
            const auto coefficients = ramps.coefficientTargets();
            const auto constantGains = [gains] (int) { return gains; };
            const auto constantCoefficients = [coefficients] (int) { return coefficients; };

            if (gains.neutral)
                processChunk<stereo, Neutrality::always> (io, localSums, pending, constantGains, constantCoefficients);
            else
                processChunk<stereo, Neutrality::never> (io, localSums, pending, constantGains, constantCoefficients);
        }

        // This chunk's output is now in the host buffer, and its meter sums are added during the
        // next chunk.
        pending = { io.outLeft, stereo ? io.outRight : io.outLeft, count };
    }

    // The last chunk has no next chunk, so its sums are added here.
    addPendingSums (localSums, pending, 0, pending.count);
    sums = localSums;
}

void StereoEngine::addPendingSums (OutputMeter::Sums& sums, const PendingOutput& pending, int from, int to) noexcept
{
    for (int n = from; n < to; ++n)
        sums.add (pending.left[n], pending.right[n]);
}

template <bool stereo, StereoEngine::Neutrality neutrality, typename GainsAt, typename CoefficientsAt>
void StereoEngine::processChunk (const ChunkIo& io, OutputMeter::Sums& sums, const PendingOutput& pending,
                                 GainsAt gainsAt, CoefficientsAt coefficientsAt) noexcept
{
    // The only recursive part, the crossover, runs in a loop of its own; the element-wise
    // work around it runs in simple loops the compiler can vectorise. Each pass repeats
    // exactly the same arithmetic per sample, so the result is the same as one fused loop.
    // The meter sums of the previous chunk, sequential by nature, ride along with the
    // crossover, whose recursion leaves the processor idle most of the time.
    auto localSums = sums;

    if constexpr (stereo)
    {
        // splitChunk copies the whole input chunk into scratch before finishChunk writes the host
        // buffer, which is why processing in place works.
        splitChunk (io.inLeft, io.inRight, chunkDryLeft.data(), chunkDryRight.data(), chunkMid.data(), chunkSide.data(),
                    io.count, gainsAt);

        const auto* previousLeft = pending.left;
        const auto* previousRight = pending.right;
        const auto pendingCount = pending.count;
        // The filter runs on a copy that is written back afterwards, so crossover holds its state
        // as of the chunk's end.
        auto filter = crossover;
        filter.processRun (chunkMid.data(), chunkSide.data(), chunkAllPassedMid.data(), chunkHighPassedSide.data(),
                           io.count, coefficientsAt, [&] (int n) {
                               if (n < pendingCount)
                                   localSums.add (previousLeft[n], previousRight[n]);
                           });
        crossover = filter;
        // When this chunk is shorter than the previous one (example: previous 256, this 100),
        // samples 100..255 of the previous chunk are added here.
        addPendingSums (localSums, pending, io.count, pendingCount);
    }
    else
    {
        // The mono path has no crossover: both dry arrays hold the same cleaned input.
        for (int n = 0; n < io.count; ++n)
            chunkDryLeft[(size_t) n] = chunkDryRight[(size_t) n] = cleaned (io.inLeft[n]);

        addPendingSums (localSums, pending, 0, pending.count);
    }

    sums = localSums;

    // Runs after the pending sums are taken, but those sit in the previous chunk's range of the
    // buffer, so this chunk's writes do not disturb them.
    finishChunk<stereo, neutrality> (chunkDryLeft.data(), chunkDryRight.data(), chunkMid.data(), chunkSide.data(),
                                     chunkAllPassedMid.data(), chunkHighPassedSide.data(), io.outLeft, io.outRight,
                                     io.count, gainsAt);
}

// The passes take restrict-qualified parameters: the host's buffer is read only by the
// first and written only by the last, so neither can overlap the scratch arrays.
template <typename GainsAt>
void StereoEngine::splitChunk (const float* __restrict inLeft, const float* __restrict inRight,
                               float* __restrict dryLeft, float* __restrict dryRight,
                               float* __restrict mid, float* __restrict side, int count, GainsAt gainsAt) noexcept
{
    for (int n = 0; n < count; ++n)
    {
        // The cleaned input is also the dry side of the Power crossfade, so even a
        // bypassed-by-power frame carries no NaN.
        dryLeft[n] = cleaned (inLeft[n]);
        dryRight[n] = cleaned (inRight[n]);
        const auto split = splitMidSide (gainsAt (n), dryLeft[n], dryRight[n]);
        mid[n] = split.mid;
        side[n] = split.side;
    }
}

template <bool stereo, StereoEngine::Neutrality neutrality, typename GainsAt>
void StereoEngine::finishChunk (const float* __restrict dryLeft, const float* __restrict dryRight,
                                const float* __restrict mid, const float* __restrict side,
                                const float* __restrict allPassedMid, const float* __restrict highPassedSide,
                                float* __restrict hostLeft, float* __restrict hostRight, int count,
                                GainsAt gainsAt) noexcept
{
    for (int n = 0; n < count; ++n)
    {
        const auto& g = gainsAt (n);
        const auto left = dryLeft[n];
        const auto right = dryRight[n];
        float wetLeft, wetRight;

        if constexpr (! stereo)
        {
            // Mono output gets only the left polarity and the gain; width, balance, mono and the
            // other controls do not apply.
            wetLeft = wetRight = g.polarityLeft * left;
        }
        else if constexpr (neutrality == Neutrality::always)
        {
            // Neutral: the wet signal equals the dry one, so wetFrame is skipped.
            wetLeft = left;
            wetRight = right;
        }
        else
        {
            wetFrame (g, { mid[n], side[n] }, { allPassedMid[n], highPassedSide[n] }, wetLeft, wetRight);

            // Chosen after the fact rather than branched on, so that the loop vectorises.
            if constexpr (neutrality == Neutrality::perSample)
            {
                wetLeft = g.neutral ? left : wetLeft;
                wetRight = g.neutral ? right : wetRight;
            }
        }

        // Example: power 0.5, dry 1 and wet × gain 0.6 give 0.8. The gain affects only the wet
        // side, so with Power at 0 the output is the dry input at unity.
        hostLeft[n] = left + g.power * (wetLeft * g.gain - left);

        // A mono chunk's right output would repeat its left one, bit for bit.
        if constexpr (stereo)
            hostRight[n] = right + g.power * (wetRight * g.gain - right);
    }
}
