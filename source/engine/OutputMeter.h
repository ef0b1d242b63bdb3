#pragma once

#include <atomic>

/** The output meter values the editor polls: RMS level per channel over the last block
    and the left/right correlation smoothed over about 100 ms.

    The audio thread writes each value once per block; readers on other threads load
    them without a lock and may see values of two neighbouring blocks side by side.
    Levels are kept linear and turned into decibels by the reader, so that the audio
    thread never calls the logarithm. */
class OutputMeter
{
public:
    static constexpr float silenceDb = -100.0f;

    /** Energy sums of one block, accumulated per sample in double precision. */
    struct Sums
    {
        double leftSquares = 0.0;
        double rightSquares = 0.0;
        double product = 0.0;

        void add (float left, float right) noexcept
        {
            const auto l = static_cast<double> (left);
            const auto r = static_cast<double> (right);
            leftSquares += l * l;
            rightSquares += r * r;
            product += l * r;
        }
    };

    OutputMeter() noexcept { reset(); }

    /** Back to the resting values: silent levels, full correlation. */
    void reset() noexcept;

    /** What a bypassed block shows: silent levels and zero correlation. */
    void publishBypassed() noexcept;

    /** Publishes the levels of a processed block and advances the correlation smoother. */
    void publish (const Sums& sums, int numSamples, double sampleRate) noexcept;

    float getLevelLeftDb() const noexcept { return rmsToDb (rmsLeft.load (std::memory_order_relaxed)); }
    float getLevelRightDb() const noexcept { return rmsToDb (rmsRight.load (std::memory_order_relaxed)); }
    float getCorrelation() const noexcept { return correlation.load (std::memory_order_relaxed); }

    /** Correlation of one block; silence (or one silent channel) counts as +1. */
    static float blockCorrelation (const Sums& sums) noexcept;

    /** The one-pole factor for a 100 ms time constant advanced once per block. */
    static float smoothingFactor (int numSamples, double sampleRate) noexcept;

    /** RMS level of a sum of squares over numSamples. */
    static float rms (double sumOfSquares, int numSamples) noexcept;

    /** An RMS level in dBFS, never below silenceDb. */
    static float rmsToDb (float level) noexcept;

    /** RMS level in dBFS of a sum of squares over numSamples, never below silenceDb. */
    static float levelDb (double sumOfSquares, int numSamples) noexcept
    {
        return rmsToDb (rms (sumOfSquares, numSamples));
    }

private:
    std::atomic<float> rmsLeft { 0.0f };
    std::atomic<float> rmsRight { 0.0f };
    std::atomic<float> correlation { 1.0f };
    float correlationState = 1.0f;

    // The smoothing factor of the last block length and rate: hosts rarely change either.
    int smoothedNumSamples = 0;
    double smoothedSampleRate = 0.0;
    float smoothing = 0.0f;
};
