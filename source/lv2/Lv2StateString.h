#pragma once

#include <cstddef>

/** The text in which JUCE's LV2 wrapper stores the plug-in state: the chunk's byte count in
    decimal, a dot, then the bytes in JUCE's own base-64 alphabet. */
class Lv2StateString
{
public:
    /** True when the first size bytes (up to a terminating zero) are exactly that form.
        JUCE's decoder trusts the count: a negative or oversized one makes it allocate without
        bound and throw through the host, so anything else must never reach it. */
    static bool isWellFormed (const char* text, size_t size) noexcept;
};
