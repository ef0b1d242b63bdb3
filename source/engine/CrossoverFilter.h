#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

/** The two integrator states of one state-variable filter stage, high-pass or all-pass. */
struct SvfStageState
{
    float ic1eq = 0.0f;
    float ic2eq = 0.0f;
};

/** The per-stage gains of a Butterworth state-variable filter. */
struct CrossoverCoefficients
{
    float a1 = 1.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;
};

/** The Mono Bass crossover: two cascaded Butterworth high-pass stages make a 4th-order
    Linkwitz-Riley high-pass that takes the low end out of the side signal, and one
    Butterworth all-pass stage gives the mid the same phase turn. The pair's low-pass and
    high-pass add up to that all-pass, so above the cutoff mid and side stay in phase and
    the stereo image is kept.

    All three stages share one set of coefficients and always run together. Anything
    non-finite resets the stage it reaches and yields silence for that sample, so one bad
    value can never lock the filter up. */
class CrossoverFilter
{
public:
    /** Q = 1/sqrt(2) in single precision, for every stage. */
    static constexpr float damping = 1.4142135f;

    /** Coefficients for a cutoff in Hz, kept between 30 Hz and min (0.4 fs, 1000 Hz). */
    static CrossoverCoefficients computeCoefficients (float cutoffHz, double sampleRate);

    void reset() noexcept
    {
        sideStages[0] = {};
        sideStages[1] = {};
        midStage = {};
    }

    void setCoefficients (const CrossoverCoefficients& newCoefficients) noexcept { coefficients = newCoefficients; }
    const CrossoverCoefficients& getCoefficients() const noexcept { return coefficients; }

    const SvfStageState& getSideStage (int index) const noexcept { return sideStages[index]; }
    const SvfStageState& getMidStage() const noexcept { return midStage; }

    /** One side sample through both high-pass stages. */
    float processSide (float side) noexcept
    {
        return processStage<Response::highPass> (sideStages[1], processStage<Response::highPass> (sideStages[0], side));
    }

    /** One mid sample through the all-pass stage. */
    float processMid (float mid) noexcept { return processStage<Response::allPass> (midStage, mid); }

    /** A run of samples through all three stages, coefficientsAt (n) giving each sample's
        coefficients. The result is exactly that of processMid() and processSide() per sample.

        The run first goes through without the per-sample checks. Once a value is not
        finite it stays so through the recursion, so finite outputs and end states prove
        that no check would have fired; only otherwise is the run repeated with the checks.

        alongside (n) is called once for every sample of the first pass: independent work
        placed there uses the time the recursion leaves the processor idle. The run is always
        inlined, down to its loops, so that the callbacks' variables stay in registers. */
    template <typename CoefficientsAt, typename Alongside>
    [[gnu::always_inline]] void processRun (const float* mid, const float* side, float* allPassedMid,
                                            float* highPassedSide, int count,
                                            CoefficientsAt coefficientsAt, Alongside alongside) noexcept
    {
        if (count <= 0)
            return;

        auto fast = *this;
        fast.runUnchecked (mid, side, allPassedMid, highPassedSide, count, coefficientsAt, alongside);

        // Checked afterwards, in a loop of its own that vectorises, to keep the recursion lean.
        auto allFinite = ! (hasNonFinite (highPassedSide, count) | hasNonFinite (allPassedMid, count));
        for (const auto* stage : { &fast.sideStages[0], &fast.sideStages[1], &fast.midStage })
            allFinite &= std::isfinite (stage->ic1eq) & std::isfinite (stage->ic2eq);

        if (allFinite)
        {
            *this = fast;
            return;
        }

        for (int n = 0; n < count; ++n)
        {
            coefficients = coefficientsAt (n);
            highPassedSide[n] = processSide (side[n]);
            allPassedMid[n] = processMid (mid[n]);
        }
    }

private:
    enum class Response
    {
        highPass,
        allPass
    };

    /** Written with the exponent bits so that the loop vectorises: all ones means inf or NaN. */
    static bool hasNonFinite (const float* values, int count) noexcept
    {
        constexpr std::uint32_t exponentBits = 0x7f800000;
        std::uint32_t nonFinite = 0;
        for (int n = 0; n < count; ++n)
        {
            std::uint32_t bits;
            std::memcpy (&bits, values + n, sizeof (bits));
            nonFinite |= static_cast<std::uint32_t> ((bits & exponentBits) == exponentBits);
        }
        return nonFinite != 0;
    }

    // The three stages step side by side in the lanes of one vector: the first side stage at
    // sample n, the mid stage at n, and the second side stage two samples behind, so that its
    // input, the first stage's output, is ready long before it is needed. Lane by lane this
    // is exactly the scalar arithmetic; it lets the recursion's latency, not the count of
    // operations, set the pace.
    using Lanes = float __attribute__ ((vector_size (16)));
    using LaneBits = int __attribute__ ((vector_size (16)));
    static constexpr int firstSide = 0, secondSide = 1, midLane = 2;
    static constexpr int secondSideDelay = 2;

    struct LaneCoefficients
    {
        Lanes a1, a2, a3;
    };

    struct LaneOutputs
    {
        Lanes highPass, allPass;
    };

    /** The coefficients of each lane: the second side stage's from its own, earlier sample. */
    static LaneCoefficients laneCoefficients (const CrossoverCoefficients& now,
                                              const CrossoverCoefficients& secondSideSample) noexcept
    {
        return { Lanes { now.a1, secondSideSample.a1, now.a1, now.a1 },
                 Lanes { now.a2, secondSideSample.a2, now.a2, now.a2 },
                 Lanes { now.a3, secondSideSample.a3, now.a3, now.a3 } };
    }

    static LaneOutputs stepLanes (Lanes& ic1eq, Lanes& ic2eq, Lanes x, const LaneCoefficients& c) noexcept
    {
        const auto d = x - ic2eq;
        const auto bandPass = c.a1 * ic1eq + c.a2 * d;
        const auto lowPass = ic2eq + c.a2 * ic1eq + c.a3 * d;
        ic1eq = 2.0f * bandPass - ic1eq;
        ic2eq = 2.0f * lowPass - ic2eq;
        return { x - damping * bandPass - lowPass, x - 2.0f * damping * bandPass };
    }

    /** A step in which only the lanes set in moving advance; the others keep their states. */
    static LaneOutputs stepSomeLanes (Lanes& ic1eq, Lanes& ic2eq, Lanes x, const LaneCoefficients& c,
                                      LaneBits moving) noexcept
    {
        const auto ic1Before = ic1eq, ic2Before = ic2eq;
        const auto outputs = stepLanes (ic1eq, ic2eq, x, c);
        ic1eq = (Lanes) (((LaneBits) ic1eq & moving) | ((LaneBits) ic1Before & ~moving));
        ic2eq = (Lanes) (((LaneBits) ic2eq & moving) | ((LaneBits) ic2Before & ~moving));
        return outputs;
    }

    template <typename CoefficientsAt, typename Alongside>
    [[gnu::always_inline]] void runUnchecked (const float* mid, const float* side, float* allPassedMid,
                                              float* highPassedSide, int count,
                                              CoefficientsAt coefficientsAt, Alongside alongside) noexcept
    {
        Lanes ic1eq { sideStages[0].ic1eq, sideStages[1].ic1eq, midStage.ic1eq, 0.0f };
        Lanes ic2eq { sideStages[0].ic2eq, sideStages[1].ic2eq, midStage.ic2eq, 0.0f };

        // What the second side stage still has to take: the first stage's outputs and the
        // coefficients of the two samples before the current one.
        float firstOutputTwoBack = 0.0f, firstOutputOneBack = 0.0f;
        CrossoverCoefficients twoBack, oneBack;
        const auto remember = [&] (float firstOutput, const CrossoverCoefficients& now) {
            firstOutputTwoBack = firstOutputOneBack;
            firstOutputOneBack = firstOutput;
            twoBack = oneBack;
            oneBack = now;
        };

        // The first samples: the second side stage has no input yet and waits.
        const auto lead = count < secondSideDelay ? count : secondSideDelay;
        for (int n = 0; n < lead; ++n)
        {
            const auto now = coefficientsAt (n);
            const auto y = stepSomeLanes (ic1eq, ic2eq, Lanes { side[n], 0.0f, mid[n], 0.0f },
                                          laneCoefficients (now, now), LaneBits { -1, 0, -1, -1 });
            allPassedMid[n] = y.allPass[midLane];
            remember (y.highPass[firstSide], now);
            alongside (n);
        }

        for (int n = secondSideDelay; n < count; ++n)
        {
            const auto now = coefficientsAt (n);
            const auto y = stepLanes (ic1eq, ic2eq, Lanes { side[n], firstOutputTwoBack, mid[n], 0.0f },
                                      laneCoefficients (now, twoBack));
            highPassedSide[n - secondSideDelay] = y.highPass[secondSide];
            allPassedMid[n] = y.allPass[midLane];
            remember (y.highPass[firstSide], now);
            alongside (n);
        }

        // The second side stage catches up with the last samples; the others keep their states.
        const auto catchUp = [&] (int n, float firstOutput, const CrossoverCoefficients& c) {
            const auto y = stepSomeLanes (ic1eq, ic2eq, Lanes { 0.0f, firstOutput, 0.0f, 0.0f },
                                          laneCoefficients (c, c), LaneBits { 0, -1, 0, 0 });
            highPassedSide[n] = y.highPass[secondSide];
        };
        if (count >= secondSideDelay)
            catchUp (count - secondSideDelay, firstOutputTwoBack, twoBack);
        catchUp (count - 1, firstOutputOneBack, oneBack);

        sideStages[0] = { ic1eq[firstSide], ic2eq[firstSide] };
        sideStages[1] = { ic1eq[secondSide], ic2eq[secondSide] };
        midStage = { ic1eq[midLane], ic2eq[midLane] };
        coefficients = oneBack;
    }

    template <Response response>
    static float outputOf (float x, float bandPass, float lowPass) noexcept
    {
        if constexpr (response == Response::highPass)
            return x - damping * bandPass - lowPass;
        else
            return x - 2.0f * damping * bandPass;
    }

    // The states only ever hold finite values (they are stored after a check and reset to
    // zero otherwise), so only the input and the results need checking.
    template <Response response>
    float processStage (SvfStageState& stage, float x) const noexcept
    {
        if (! std::isfinite (x))
            return resetStage (stage);

        const auto d = x - stage.ic2eq;
        const auto bandPass = coefficients.a1 * stage.ic1eq + coefficients.a2 * d;
        const auto lowPass = stage.ic2eq + coefficients.a2 * stage.ic1eq + coefficients.a3 * d;
        const auto y = outputOf<response> (x, bandPass, lowPass);

        const auto next1 = 2.0f * bandPass - stage.ic1eq;
        const auto next2 = 2.0f * lowPass - stage.ic2eq;

        // One branch for all three: non-finite values are rare, and this sits in the sample loop.
        if (! (std::isfinite (next1) & std::isfinite (next2) & std::isfinite (y)))
            return resetStage (stage);

        stage.ic1eq = next1;
        stage.ic2eq = next2;
        return y;
    }

    static float resetStage (SvfStageState& stage) noexcept
    {
        stage = {};
        return 0.0f;
    }

    SvfStageState sideStages[2];
    SvfStageState midStage;
    CrossoverCoefficients coefficients;
};
