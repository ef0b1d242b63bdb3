/*
 * Keeps ten control ramps and three crossover-coefficient ramps. reset sets each ramp's length for
 * the sample rate and lands all of them on the given values. setTarget and setCoefficientTargets
 * then start moves, and advance steps them one sample at a time. Once anyMoving is false, the
 * targets can serve as constants.
 */
#include "ControlRamps.h"

#include <algorithm>

namespace
{
    // Ramp lengths in seconds, in the order of ControlRamps::Control.
    constexpr std::array<double, ControlRamps::numControls> controlSeconds { 0.02, 0.02, 0.02, 0.015, 0.025,
                                                                             0.015, 0.015, 0.015, 0.01, 0.01 };
    constexpr double coefficientSeconds = 0.03;
}

ControlRamps::ControlRamps() noexcept
{
    jumpCoefficientsTo ({});
}

void ControlRamps::reset (double sampleRate, const Values& controlValues, const CrossoverCoefficients& c) noexcept
{
    for (size_t i = 0; i < controls.size(); ++i)
    {
        // Reset fixes the step count (0.02 s at 48 kHz is 960 steps) and must come first, because
        // it lands the ramp on its old target; the next line then lands it on the new value.
        controls[i].reset (sampleRate, controlSeconds[i]);
        controls[i].setCurrentAndTargetValue (controlValues[i]);
    }

    for (auto& ramp : coefficients)
        ramp.reset (sampleRate, coefficientSeconds);

    jumpCoefficientsTo (c);
}

void ControlRamps::setCoefficientTargets (const CrossoverCoefficients& c) noexcept
{
    coefficients[0].setTargetValue (c.a1);
    coefficients[1].setTargetValue (c.a2);
    coefficients[2].setTargetValue (c.a3);
}

void ControlRamps::jumpCoefficientsTo (const CrossoverCoefficients& c) noexcept
{
    coefficients[0].setCurrentAndTargetValue (c.a1);
    coefficients[1].setCurrentAndTargetValue (c.a2);
    coefficients[2].setCurrentAndTargetValue (c.a3);
}

ControlRamps::Values ControlRamps::targets() const noexcept
{
    Values values;
    for (size_t i = 0; i < controls.size(); ++i)
        values[i] = controls[i].getTargetValue();
    return values;
}

CrossoverCoefficients ControlRamps::coefficientTargets() const noexcept
{
    return { coefficients[0].getTargetValue(), coefficients[1].getTargetValue(), coefficients[2].getTargetValue() };
}

bool ControlRamps::anyMoving() const noexcept
{
    // False only when all thirteen ramps have reached their targets.
    const auto moving = [] (const auto& ramp) { return ramp.isSmoothing(); };
    return std::any_of (controls.begin(), controls.end(), moving)
        || std::any_of (coefficients.begin(), coefficients.end(), moving);
}
