#pragma once

#include "CrossoverFilter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

/** The engine's thirteen linear ramps: ten controls plus the three crossover coefficients.

    A plain value type, so the engine can work on a local copy inside its sample loop,
    where the compiler can keep it in registers. */
class ControlRamps
{
public:
    enum Control { width, balance, gain, power, monoBass, mono, sideSolo, swap, invertLeft, invertRight, numControls };
    using Values = std::array<float, numControls>;

    ControlRamps() noexcept;

    /** Ramp lengths for the rate; every ramp jumps to the given values. */
    void reset (double sampleRate, const Values& controlValues, const CrossoverCoefficients& coefficients) noexcept;

    void setTarget (Control control, float target) noexcept { controls[control].setTargetValue (target); }
    void setCoefficientTargets (const CrossoverCoefficients&) noexcept;
    void jumpCoefficientsTo (const CrossoverCoefficients&) noexcept;

    const juce::SmoothedValue<float>& get (Control control) const noexcept { return controls[control]; }

    Values advance() noexcept
    {
        Values values;
        for (size_t i = 0; i < controls.size(); ++i)
            values[i] = controls[i].getNextValue();
        return values;
    }

    CrossoverCoefficients advanceCoefficients() noexcept
    {
        return { coefficients[0].getNextValue(), coefficients[1].getNextValue(), coefficients[2].getNextValue() };
    }

    Values targets() const noexcept;
    CrossoverCoefficients coefficientTargets() const noexcept;

    bool anyMoving() const noexcept;

private:
    std::array<juce::SmoothedValue<float>, numControls> controls;
    std::array<juce::SmoothedValue<float>, 3> coefficients;
};
