#pragma once

#include <atomic>

/** The output meter values the editor polls: RMS level per channel over the last block
    and the left/right correlation smoothed over about 100 ms.

    The audio thread writes each value once per block; readers on other threads load
    them without a lock and may see values of two neighbouring blocks side by side. */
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

    float getLevelLeftDb() const noexcept { return levelLeftDb.load (std::memory_order_relaxed); }
    float getLevelRightDb() const noexcept { return levelRightDb.load (std::memory_order_relaxed); }
    float getCorrelation() const noexcept { return correlation.load (std::memory_order_relaxed); }

    /** Correlation of one block; silence (or one silent channel) counts as +1. */
    static float blockCorrelation (const Sums& sums) noexcept;

    /** The one-pole factor for a 100 ms time constant advanced once per block. */
    static float smoothingFactor (int numSamples, double sampleRate) noexcept;

    /** RMS level in dBFS of a sum of squares over numSamples, never below silenceDb. */
    static float levelDb (double sumOfSquares, int numSamples) noexcept;

private:
    std::atomic<float> levelLeftDb { silenceDb };
    std::atomic<float> levelRightDb { silenceDb };
    std::atomic<float> correlation { 1.0f };
    float correlationState = 1.0f;
};
