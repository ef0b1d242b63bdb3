/*
 * Runs the thirteen linear ramps side by side in arrays: each ramp has a current value, a target,
 * a step per sample and a countdown of the samples left. reset sets each ramp's length from the
 * sample rate and jumps every ramp to its value, and setTarget starts a ramp. advance then writes
 * up to maxRun values per ramp. It splits the block into runs in which no ramp finishes and single
 * samples in which at least one does.
 */
#include "ControlRamps.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Ramp lengths in seconds, in the order of ControlRamps::Control.
    constexpr std::array<double, ControlRamps::numRamps> rampSeconds { 0.02, 0.02, 0.02, 0.015, 0.025,
                                                                       0.015, 0.015, 0.015, 0.01, 0.01,
                                                                       0.03, 0.03, 0.03 };
}

ControlRamps::ControlRamps() noexcept
{
    // Coefficients start at their defaults (a1 = 1, the others 0). stepsToTarget stays zero until
    // reset, so any setTarget before reset jumps.
    jumpCoefficientsTo ({});
}

void ControlRamps::jumpTo (int ramp, float value) noexcept
{
    const auto i = (size_t) ramp;
    current[i] = value;
    target[i] = value;
    countdown[i] = 0;
}

void ControlRamps::reset (double sampleRate, const Values& controlValues, const CrossoverCoefficients& c) noexcept
{
    for (size_t i = 0; i < numRamps; ++i)
        stepsToTarget[i] = (int) std::floor (rampSeconds[i] * sampleRate);

    // Only the ten controls here, since Values holds numControls entries; the coefficients jump on
    // the next line.
    for (size_t i = 0; i < controlValues.size(); ++i)
        jumpTo ((int) i, controlValues[i]);

    jumpCoefficientsTo (c);
}

void ControlRamps::setTarget (int ramp, float newTarget) noexcept
{
    const auto i = (size_t) ramp;

    // An unchanged target leaves a running ramp alone rather than restarting its countdown.
    if (newTarget == target[i])
        return;

    if (stepsToTarget[i] <= 0)
    {
        jumpTo (ramp, newTarget);
        return;
    }

    target[i] = newTarget;
    countdown[i] = stepsToTarget[i];
    // The step is taken from where the ramp is now, so a new target set mid-ramp gets a full new
    // length; going from 0 to 1 over 960 steps adds about 0.00104 per sample.
    step[i] = (target[i] - current[i]) / (float) countdown[i];
}

void ControlRamps::setCoefficientTargets (const CrossoverCoefficients& c) noexcept
{
    setTarget (coefficientA1, c.a1);
    setTarget (coefficientA2, c.a2);
    setTarget (coefficientA3, c.a3);
}

void ControlRamps::jumpCoefficientsTo (const CrossoverCoefficients& c) noexcept
{
    jumpTo (coefficientA1, c.a1);
    jumpTo (coefficientA2, c.a2);
    jumpTo (coefficientA3, c.a3);
}

CrossoverCoefficients ControlRamps::coefficientTargets() const noexcept
{
    return { target[coefficientA1], target[coefficientA2], target[coefficientA3] };
}

bool ControlRamps::anyMoving() const noexcept
{
    // Asked once per chunk: a loop without an early exit compiles to a few vector instructions.
    int moving = 0;
    for (const auto remaining : countdown)
        moving |= remaining > 0 ? 1 : 0;
    return moving != 0;
}

void ControlRamps::advance (int count, Run& values) noexcept
{
    int n = 0;

    while (n < count)
    {
        // A run of samples in which no ramp reaches its target: a moving ramp adds its step,
        // a resting one (whose value is its target) adds nothing.
        auto run = count - n;
        // Zero for ramps at rest and for spare lanes 13 to 15, whose countdown is never set, so
        // these lanes never move.
        alignas (16) std::array<float, numLanes> increment {};

        for (size_t i = 0; i < numLanes; ++i)
        {
            if (countdown[i] > 0)
            {
                // One short of the nearest finishing ramp, so the sample on which it lands is
                // handled below. For example, countdowns of 5 and 300 with count 128 give a run of
                // 4 and then the landing sample; a countdown of 1 gives a run of 0.
                run = std::min (run, countdown[i] - 1);
                increment[i] = step[i];
            }
        }

        // Accumulated in a local copy and written back once the run is done.
        auto lanes = current;
        for (int k = n; k < n + run; ++k)
        {
            for (size_t i = 0; i < numLanes; ++i)
                lanes[i] += increment[i];

            for (size_t i = 0; i < numRamps; ++i)
                values[i][(size_t) k] = lanes[i];
        }
        current = lanes;

        for (auto& remaining : countdown)
            if (remaining > 0)
                remaining -= run;

        n += run;

        // When the run fills the call, the ramps still moving carry on in the next call.
        if (n == count)
            break;

        // One sample in which at least one ramp lands exactly on its target.
        for (size_t i = 0; i < numRamps; ++i)
        {
            if (countdown[i] > 0)
            {
                --countdown[i];
                // The landing sample takes the exact target rather than current plus step, so
                // rounding error never leaves a ramp short of its target. Ramps with more steps to
                // go take one step, and ramps at rest write their value again.
                current[i] = countdown[i] > 0 ? current[i] + step[i] : target[i];
            }

            values[i][(size_t) n] = current[i];
        }

        ++n;
    }
}
