#pragma once

#include "CrossoverFilter.h"

#include <array>

/** The engine's thirteen linear ramps: ten controls plus the three crossover coefficients.

    Each ramp behaves exactly as a juce::SmoothedValue<float> with linear smoothing (same
    steps per ramp, same step size, same values sample by sample, the target reached
    exactly on the last step). They are kept side by side so that a whole run of samples
    can be produced for all of them at once, which the compiler turns into vector code. */
class ControlRamps
{
public:
    enum Control
    {
        width,
        balance,
        gain,
        power,
        monoBass,
        mono,
        sideSolo,
        swap,
        invertLeft,
        invertRight,
        coefficientA1,
        coefficientA2,
        coefficientA3,
        numRamps
    };

    static constexpr int numControls = coefficientA1;

    /** The most samples advance() produces in one call. */
    static constexpr int maxRun = 128;

    using Values = std::array<float, numControls>;
    using Run = std::array<std::array<float, maxRun>, numRamps>;

    ControlRamps() noexcept;

    /** Ramp lengths for the rate; every ramp jumps to the given values. */
    void reset (double sampleRate, const Values& controlValues, const CrossoverCoefficients& coefficients) noexcept;

    /** Starts a ramp towards a new target, as SmoothedValue::setTargetValue does. */
    void setTarget (int ramp, float newTarget) noexcept;
    void setCoefficientTargets (const CrossoverCoefficients&) noexcept;
    void jumpCoefficientsTo (const CrossoverCoefficients&) noexcept;

    float getCurrent (int ramp) const noexcept { return current[(size_t) ramp]; }
    float getTarget (int ramp) const noexcept { return target[(size_t) ramp]; }
    bool isMoving (int ramp) const noexcept { return countdown[(size_t) ramp] > 0; }
    bool anyMoving() const noexcept;

    CrossoverCoefficients coefficientTargets() const noexcept;

    /** The next count values of every ramp (count <= maxRun), as count calls of
        SmoothedValue::getNextValue would give them. */
    void advance (int count, Run& values) noexcept;

private:
    void jumpTo (int ramp, float value) noexcept;

    // Padded to a whole number of vectors; the spare lanes never move.
    static constexpr size_t numLanes = 16;

    alignas (16) std::array<float, numLanes> current {};
    alignas (16) std::array<float, numLanes> target {};
    alignas (16) std::array<float, numLanes> step {};
    std::array<int, numLanes> countdown {};
    std::array<int, numLanes> stepsToTarget {};
};
