/*
 * Shapes a stereo pair by swap, polarity, mono bass, width, balance, mono and side solo, applies
 * output gain, and crossfades the result against the dry input by a power ramp. prepare sets ramp
 * lengths and lands every ramp and the crossover on the current parameters. process then retargets
 * the ramps once per block and falls back to a plain copy once power has faded out. Otherwise it
 * runs processChannels, which reads the ramps per sample while any of them moves and switches to
 * constant targets once all have settled. Each block's output sums feed the meter.
 */
#include "StereoEngine.h"

#include "SampleRate.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
    // Ramp lengths in seconds, in the order of StereoEngine::Ramp.
    constexpr std::array<double, 10> rampSeconds { 0.02, 0.02, 0.02, 0.015, 0.025, 0.015, 0.015, 0.015, 0.01, 0.01 };
    constexpr double coefficientRampSeconds = 0.03;

    // How many samples run with moving ramps before checking whether they have all settled.
    constexpr int rampCheckInterval = 32;

    // How close each ramp value must be to its neutral setting (width 1, every other ramp 0) for a
    // sample to pass the input straight through.
    constexpr float neutralTolerance = 1.0e-7f;

    float switchValue (bool on) noexcept { return on ? 1.0f : 0.0f; }
}

StereoEngine::StereoEngine()
{
    jumpCoefficientRampsTo (crossover.getCoefficients());
}

// A non-finite dB value gives unity gain, and -100 dB or less gives silence; otherwise the gain is
// 10^(dB/20), so -6 dB gives about 0.501.
float StereoEngine::outputDbToGain (float decibels) noexcept
{
    if (! std::isfinite (decibels))
        return 1.0f;

    if (decibels <= -100.0f)
        return 0.0f;

    return std::pow (10.0f, decibels * 0.05f);
}

// Percent knobs become fractions: width 150 gives 1.5, clamped to 0..2, and balance -30 gives
// -0.3, clamped to -1..1. Switches become 0 or 1, so their ramps crossfade.
StereoEngine::RampValues StereoEngine::mapTargets (const EngineParameters& p) const noexcept
{
    RampValues values {};
    values[width] = std::clamp (p.width * 0.01f, 0.0f, 2.0f);
    values[balance] = std::clamp (p.balance * 0.01f, -1.0f, 1.0f);
    values[gain] = outputDbToGain (p.outputDb);
    values[power] = switchValue (p.power);
    values[monoBass] = switchValue (p.monoBassEnabled);
    values[mono] = switchValue (p.mono);
    values[sideSolo] = switchValue (p.sideMonitor);
    values[swap] = switchValue (p.swapLR);
    values[invertLeft] = switchValue (p.invertL);
    values[invertRight] = switchValue (p.invertR);
    return values;
}

void StereoEngine::prepare (double newSampleRate, const EngineParameters& parameters) noexcept
{
    sampleRate = sanitiseSampleRate (newSampleRate);

    const auto targets = mapTargets (parameters);
    for (size_t i = 0; i < ramps.size(); ++i)
    {
        // Reset comes first because it lands the ramp on its old target; the next line lands it on
        // the new value.
        ramps[i].reset (sampleRate, rampSeconds[i]);
        ramps[i].setCurrentAndTargetValue (targets[i]);
    }

    for (auto& ramp : coefficientRamps)
        ramp.reset (sampleRate, coefficientRampSeconds);

    // Clears the filter and jumps the coefficient ramps, so a new rate starts without a sweep from
    // the old coefficients.
    crossover.reset();
    crossover.setCoefficients (CrossoverFilter::computeCoefficients (parameters.monoBassFreq, sampleRate));
    jumpCoefficientRampsTo (crossover.getCoefficients());

    meter.reset();
}

void StereoEngine::jumpCoefficientRampsTo (const CrossoverCoefficients& c) noexcept
{
    coefficientRamps[0].setCurrentAndTargetValue (c.a1);
    coefficientRamps[1].setCurrentAndTargetValue (c.a2);
    coefficientRamps[2].setCurrentAndTargetValue (c.a3);
}

StereoEngine::RampValues StereoEngine::advanceRamps() noexcept
{
    RampValues values;
    for (size_t i = 0; i < ramps.size(); ++i)
        values[i] = ramps[i].getNextValue();
    return values;
}

StereoEngine::RampValues StereoEngine::rampTargets() const noexcept
{
    RampValues values;
    for (size_t i = 0; i < ramps.size(); ++i)
        values[i] = ramps[i].getTargetValue();
    return values;
}

CrossoverCoefficients StereoEngine::advanceCoefficientRamps() noexcept
{
    return { coefficientRamps[0].getNextValue(), coefficientRamps[1].getNextValue(), coefficientRamps[2].getNextValue() };
}

CrossoverCoefficients StereoEngine::coefficientTargets() const noexcept
{
    return { coefficientRamps[0].getTargetValue(), coefficientRamps[1].getTargetValue(), coefficientRamps[2].getTargetValue() };
}

bool StereoEngine::anyRampMoving() const noexcept
{
    const auto moving = [] (const auto& ramp) { return ramp.isSmoothing(); };
    return std::any_of (ramps.begin(), ramps.end(), moving)
        || std::any_of (coefficientRamps.begin(), coefficientRamps.end(), moving);
}

void StereoEngine::process (const float* const* inputs, int numInputs,
                            float* const* outputs, int numOutputs,
                            int numSamples, const EngineParameters& parameters) noexcept
{
    // Empty calls leave the outputs untouched.
    if (numInputs <= 0 || numOutputs <= 0 || numSamples <= 0)
        return;

    // Power is retargeted first and on its own, since its ramp decides whether the block is
    // bypassed; the other ramps keep their targets while bypassed.
    ramps[power].setTargetValue (switchValue (parameters.power));

    // Bypass begins only after power is off, its ramp has settled and its value is near zero, so
    // switching off fades out over the power ramp before the copy takes over.
    if (! parameters.power && ! ramps[power].isSmoothing() && ramps[power].getCurrentValue() <= 1.0e-6f)
    {
        processBypassed (inputs, numInputs, outputs, numOutputs, numSamples, parameters.monoBassFreq);
        return;
    }

    const auto targets = mapTargets (parameters);
    for (size_t i = 0; i < ramps.size(); ++i)
        if (i != power)
            ramps[i].setTargetValue (targets[i]);

    // Recomputed every block and reached through the coefficient ramps, so a cutoff change sweeps
    // over 30 ms instead of jumping.
    const auto coefficients = CrossoverFilter::computeCoefficients (parameters.monoBassFreq, sampleRate);
    coefficientRamps[0].setTargetValue (coefficients.a1);
    coefficientRamps[1].setTargetValue (coefficients.a2);
    coefficientRamps[2].setTargetValue (coefficients.a3);

    OutputMeter::Sums sums;

    // With fewer than two inputs or outputs, the first input is processed as mono into the first
    // output.
    if (numInputs >= 2 && numOutputs >= 2)
        processChannels<true> (inputs[0], inputs[1], outputs[0], outputs[1], numSamples, sums);
    else
        processChannels<false> (inputs[0], inputs[0], outputs[0], nullptr, numSamples, sums);

    for (int channel = 2; channel < numOutputs; ++channel)
        std::memset (outputs[channel], 0, sizeof (float) * static_cast<size_t> (numSamples));

    meter.publish (sums, numSamples, sampleRate);
}

void StereoEngine::processBypassed (const float* const* inputs, int numInputs, float* const* outputs, int numOutputs,
                                    int numSamples, float monoBassFreq) noexcept
{
    for (int channel = 0; channel < numOutputs; ++channel)
    {
        // Each output copies the input of the same index, or the last input when there are fewer
        // inputs; the copy is skipped when the buffers are the same.
        const auto* source = inputs[std::min (channel, numInputs - 1)];
        if (source != outputs[channel])
            std::memmove (outputs[channel], source, sizeof (float) * static_cast<size_t> (numSamples));
    }

    // While bypassed, the filter is cleared and kept on the current cutoff, so power-on starts
    // from a clean state with no coefficient sweep.
    crossover.reset();
    crossover.setCoefficients (CrossoverFilter::computeCoefficients (monoBassFreq, sampleRate));
    jumpCoefficientRampsTo (crossover.getCoefficients());

    meter.publishBypassed();
}

template <bool stereo>
void StereoEngine::processChannels (const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                                    int numSamples, OutputMeter::Sums& sums) noexcept
{
    // Moving ramps are read per sample; once they have all settled the rest of the
    // block runs on constants, which gives the same samples for less work.
    int start = 0;
    // Runs 32-sample chunks with per-sample ramps and checks after each one. For example, in a
    // 100-sample block whose ramps settle at sample 40, samples 0..64 run ramped and 64..100 run
    // on constants.
    while (start < numSamples && anyRampMoving())
    {
        const auto end = std::min (numSamples, start + rampCheckInterval);
        processRange<true, stereo> (inLeft, inRight, outLeft, outRight, start, end, sums);
        start = end;
    }

    if (start < numSamples)
    {
        // The constant path never updates the coefficients, so they are set to their targets once
        // here.
        crossover.setCoefficients (coefficientTargets());
        processRange<false, stereo> (inLeft, inRight, outLeft, outRight, start, numSamples, sums);
    }
}

template <bool rampsMoving, bool stereo>
void StereoEngine::processRange (const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                                 int start, int end, OutputMeter::Sums& sums) noexcept
{
    auto v = rampTargets();

    for (int n = start; n < end; ++n)
    {
        auto left = inLeft[n];
        auto right = stereo ? inRight[n] : left;

        // Non-finite input samples become silence before any mixing.
        if (! std::isfinite (left))
            left = 0.0f;
        if (! std::isfinite (right))
            right = 0.0f;

        if constexpr (rampsMoving)
            v = advanceRamps();

        float wetLeft, wetRight;

        if constexpr (stereo)
        {
            // Swap crossfades: 0 keeps the channels, 1 exchanges them, and 0.5 gives each channel
            // their average.
            const auto swappedLeft = left + v[swap] * (right - left);
            const auto swappedRight = right + v[swap] * (left - right);
            // An invert ramp of 0 gives a factor of 1, and 1 gives -1, passing through zero
            // mid-ramp.
            const auto polarisedLeft = (1.0f - 2.0f * v[invertLeft]) * swappedLeft;
            const auto polarisedRight = (1.0f - 2.0f * v[invertRight]) * swappedRight;

            if constexpr (rampsMoving)
                crossover.setCoefficients (advanceCoefficientRamps());

            const auto mid = (polarisedLeft + polarisedRight) * 0.5f;
            const auto side = (polarisedLeft - polarisedRight) * 0.5f;
            // The crossover runs on every stereo sample, neutral or not, so its state is current
            // when a setting leaves neutral.
            const auto highPassedSide = crossover.process (side);

            const auto neutral = std::abs (v[width] - 1.0f) < neutralTolerance
                              && std::abs (v[balance]) < neutralTolerance
                              && v[monoBass] < neutralTolerance && v[mono] < neutralTolerance
                              && v[sideSolo] < neutralTolerance && v[swap] < neutralTolerance
                              && v[invertLeft] < neutralTolerance && v[invertRight] < neutralTolerance;

            if (neutral)
            {
                wetLeft = left;
                wetRight = right;
            }
            else
            {
                // Mono bass crossfades the side from full range to high-passed, taking the low end
                // out of the side.
                const auto bassMonoSide = side + v[monoBass] * (highPassedSide - side);
                // Width scales the side: 0 leaves only the mid, 1 keeps the input, and 2 doubles
                // the side.
                const auto scaledSide = bassMonoSide * v[width];
                const auto widenedLeft = mid + scaledSide;
                const auto widenedRight = mid - scaledSide;

                // Balance attenuates only one channel: 0.3 scales the left by 0.7 and leaves the
                // right, while -0.3 scales the right by 0.7.
                const auto balancedLeft = widenedLeft * (v[balance] > 0.0f ? 1.0f - v[balance] : 1.0f);
                const auto balancedRight = widenedRight * (v[balance] < 0.0f ? 1.0f + v[balance] : 1.0f);

                const auto monoSum = (balancedLeft + balancedRight) * 0.5f;
                const auto monoLeft = balancedLeft + v[mono] * (monoSum - balancedLeft);
                const auto monoRight = balancedRight + v[mono] * (monoSum - balancedRight);

                // Side solo takes the side of the balanced signal, not of the mono blend, and
                // sends it to the left and inverted to the right.
                const auto soloSide = (balancedLeft - balancedRight) * 0.5f;
                wetLeft = monoLeft + v[sideSolo] * (soloSide - monoLeft);
                wetRight = monoRight + v[sideSolo] * (-soloSide - monoRight);
            }
        }
        else
        {
            if constexpr (rampsMoving)
                crossover.setCoefficients (advanceCoefficientRamps());

            // With one channel only the left invert applies; swap, width, balance, mono and side
            // solo are not applied.
            wetLeft = wetRight = (1.0f - 2.0f * v[invertLeft]) * left;
        }

        // Power crossfades from the dry input to the gained wet signal: power 0.5 with dry 1, wet
        // 0.8 and gain 1 gives 0.9, so gain fades in with power.
        const auto finalLeft = left + v[power] * (wetLeft * v[gain] - left);
        const auto finalRight = right + v[power] * (wetRight * v[gain] - right);

        outLeft[n] = finalLeft;
        if constexpr (stereo)
            outRight[n] = finalRight;

        // In mono both channels carry the same value, so the meter sees identical left and right
        // sums.
        sums.add (finalLeft, finalRight);
    }
}
