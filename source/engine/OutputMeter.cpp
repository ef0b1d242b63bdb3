/*
 * Turns one block's energy sums into the values the editor reads: a linear RMS level per channel,
 * and a left/right correlation passed through a one-pole smoother whose factor is recomputed only
 * when the block length or rate changes. The audio thread calls publish once per processed block,
 * or publishBypassed in its place. reset and publishBypassed also set the smoother's state, so the
 * next publish starts from +1 or from 0.
 */
#include "OutputMeter.h"

#include "SampleRate.h"

#include <algorithm>
#include <cmath>

void OutputMeter::reset() noexcept
{
    rmsLeft.store (0.0f, std::memory_order_relaxed);
    rmsRight.store (0.0f, std::memory_order_relaxed);
    correlation.store (1.0f, std::memory_order_relaxed);
    correlationState = 1.0f;
}

void OutputMeter::publishBypassed() noexcept
{
    rmsLeft.store (0.0f, std::memory_order_relaxed);
    rmsRight.store (0.0f, std::memory_order_relaxed);
    correlation.store (0.0f, std::memory_order_relaxed);
    correlationState = 0.0f;
}

void OutputMeter::publish (const Sums& sums, int numSamples, double sampleRate) noexcept
{
    if (numSamples != smoothedNumSamples || sampleRate != smoothedSampleRate)
    {
        // Example: 441 samples at 44100 Hz give alpha = 1 - exp(-441 / 4410) ≈ 0.095, so each
        // block moves the correlation about a tenth of the way toward that block's value.
        smoothing = smoothingFactor (numSamples, sampleRate);
        smoothedNumSamples = numSamples;
        smoothedSampleRate = sampleRate;
    }

    correlationState += (blockCorrelation (sums) - correlationState) * smoothing;
    correlation.store (std::clamp (correlationState, -1.0f, 1.0f), std::memory_order_relaxed);

    rmsLeft.store (rms (sums.leftSquares, numSamples), std::memory_order_relaxed);
    rmsRight.store (rms (sums.rightSquares, numSamples), std::memory_order_relaxed);
}

float OutputMeter::blockCorrelation (const Sums& sums) noexcept
{
    // The floor keeps sqrt off zero. If either channel is silent, the product falls under the
    // floor, the denominator is exactly 1e-9, the test below fails and the block counts as +1.
    const auto denominator = std::sqrt (std::max (sums.leftSquares * sums.rightSquares, 1.0e-18));

    if (denominator > 1.0e-9)
        return std::clamp (static_cast<float> (sums.product / denominator), -1.0f, 1.0f);

    return 1.0f;
}

float OutputMeter::smoothingFactor (int numSamples, double sampleRate) noexcept
{
    const auto fs = sanitiseSampleRate (sampleRate);
    const auto alpha = 1.0 - std::exp (-static_cast<double> (numSamples) / (0.1 * fs));
    return std::clamp (static_cast<float> (alpha), 0.0f, 1.0f);
}

float OutputMeter::rms (double sumOfSquares, int numSamples) noexcept
{
    // A count of zero or less divides by one, so such a block reads as the square root of its sum.
    const auto inverseCount = 1.0f / static_cast<float> (std::max (numSamples, 1));
    return static_cast<float> (std::sqrt (static_cast<double> (inverseCount) * sumOfSquares));
}

float OutputMeter::rmsToDb (float level) noexcept
{
    return std::max (silenceDb, 20.0f * std::log10 (std::max (level, 1.0e-7f)));
}
