#pragma once

#include <cmath>
#include <limits>

/** The two integrator states of one state-variable filter stage. */
struct SvfHighPassState
{
    float ic1eq = 0.0f;
    float ic2eq = 0.0f;
};

/** The per-stage gains of a Butterworth state-variable high-pass. */
struct CrossoverCoefficients
{
    float a1 = 1.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;
};

/** Two cascaded Butterworth high-pass stages: a 4th-order Linkwitz-Riley high-pass
    that takes the low end out of the side signal.

    Anything non-finite resets the stage it reaches and yields silence for that sample,
    so one bad value can never lock the filter up. */
class CrossoverFilter
{
public:
    /** Q = 1/sqrt(2) in single precision, for both stages. */
    static constexpr float damping = 1.4142135f;

    /** Coefficients for a cutoff in Hz, kept between 30 Hz and min (0.4 fs, 1000 Hz). */
    static CrossoverCoefficients computeCoefficients (float cutoffHz, double sampleRate);

    void reset() noexcept { stages[0] = {}; stages[1] = {}; }

    void setCoefficients (const CrossoverCoefficients& newCoefficients) noexcept { coefficients = newCoefficients; }
    const CrossoverCoefficients& getCoefficients() const noexcept { return coefficients; }

    const SvfHighPassState& getStage (int index) const noexcept { return stages[index]; }

    /** One sample through both stages. */
    float process (float x) noexcept { return processStage (stages[1], processStage (stages[0], x)); }

    /** A run of samples through both stages, coefficientsAt (n) giving each sample's
        coefficients. The result is exactly that of process() per sample.

        The run first goes through without the per-sample checks. Once a value is not
        finite it stays so through the recursion, so finite outputs and end states prove
        that no check would have fired; only otherwise is the run repeated with the checks.

        alongside (n) is called once for every sample of the first pass: independent work
        placed there uses the time the recursion leaves the processor idle. */
    template <typename CoefficientsAt, typename Alongside>
    void processRun (const float* input, float* output, int count, CoefficientsAt coefficientsAt,
                     Alongside alongside) noexcept
    {
        auto fast = *this;

        for (int n = 0; n < count; ++n)
        {
            fast.coefficients = coefficientsAt (n);
            output[n] = fast.processStageUnchecked (fast.stages[1], fast.processStageUnchecked (fast.stages[0], input[n]));
            alongside (n);
        }

        // Checked afterwards, in a loop of its own that vectorises, to keep the recursion lean.
        auto allFinite = true;
        for (int n = 0; n < count; ++n)
            allFinite &= std::abs (output[n]) <= std::numeric_limits<float>::max();

        for (const auto& stage : fast.stages)
            allFinite &= std::isfinite (stage.ic1eq) & std::isfinite (stage.ic2eq);

        if (allFinite)
        {
            *this = fast;
            return;
        }

        for (int n = 0; n < count; ++n)
        {
            coefficients = coefficientsAt (n);
            output[n] = process (input[n]);
        }
    }

private:
    float processStageUnchecked (SvfHighPassState& stage, float x) const noexcept
    {
        const auto d = x - stage.ic2eq;
        const auto bandPass = coefficients.a1 * stage.ic1eq + coefficients.a2 * d;
        const auto lowPass = stage.ic2eq + coefficients.a2 * stage.ic1eq + coefficients.a3 * d;
        stage.ic1eq = 2.0f * bandPass - stage.ic1eq;
        stage.ic2eq = 2.0f * lowPass - stage.ic2eq;
        return x - damping * bandPass - lowPass;
    }

    // The states only ever hold finite values (they are stored after a check and reset to
    // zero otherwise), so only the input and the results need checking.
    float processStage (SvfHighPassState& stage, float x) const noexcept
    {
        if (! std::isfinite (x))
            return resetStage (stage);

        const auto d = x - stage.ic2eq;
        const auto bandPass = coefficients.a1 * stage.ic1eq + coefficients.a2 * d;
        const auto lowPass = stage.ic2eq + coefficients.a2 * stage.ic1eq + coefficients.a3 * d;
        const auto highPass = x - damping * bandPass - lowPass;

        const auto next1 = 2.0f * bandPass - stage.ic1eq;
        const auto next2 = 2.0f * lowPass - stage.ic2eq;

        // One branch for all three: non-finite values are rare, and this sits in the sample loop.
        if (! (std::isfinite (next1) & std::isfinite (next2) & std::isfinite (highPass)))
            return resetStage (stage);

        stage.ic1eq = next1;
        stage.ic2eq = next2;
        return highPass;
    }

    static float resetStage (SvfHighPassState& stage) noexcept
    {
        stage = {};
        return 0.0f;
    }

    SvfHighPassState stages[2];
    CrossoverCoefficients coefficients;
};
