/*
 * Turns a cutoff and a sample rate into the shared state-variable coefficients. The cutoff is kept
 * between 30 Hz and min (0.4 fs, 1000 Hz), and a non-finite cutoff becomes 120 Hz.
 */
#include "CrossoverFilter.h"

#include "SampleRate.h"

#include <algorithm>

CrossoverCoefficients CrossoverFilter::computeCoefficients (float cutoffHz, double sampleRate)
{
    const auto fs = static_cast<float> (sanitiseSampleRate (sampleRate));
    const auto upper = std::max (std::min (fs * 0.4f, 1000.0f), 30.0f);

    float cutoff;
    if (! std::isfinite (cutoffHz))
        cutoff = std::min (upper, 120.0f);
    else if (cutoffHz < 30.0f)
        cutoff = 30.0f;
    else
        cutoff = std::min (upper, cutoffHz);

    // At a 120 Hz cutoff and 48000 Hz, g = tan (pi * 120 / 48000), about 0.00785.
    const auto g = std::tan (cutoff * 3.1415927f / fs);

    CrossoverCoefficients result;
    result.a1 = 1.0f / ((g + damping) * g + 1.0f);
    result.a2 = result.a1 * g;
    result.a3 = result.a2 * g;

    // Any non-finite result falls back to the defaults a1 = 1, a2 = a3 = 0.
    if (! (std::isfinite (result.a1) && std::isfinite (result.a2) && std::isfinite (result.a3)))
        return {};

    return result;
}
