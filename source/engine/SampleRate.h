#pragma once

#include <cmath>

/** Hosts can hand over nonsense rates; anything that is not a usable rate is taken as 44.1 kHz. */
inline double sanitiseSampleRate (double rate) noexcept
{
    return std::isfinite (rate) && rate > 1.0 ? rate : 44100.0;
}
