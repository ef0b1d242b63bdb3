#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** How the samples of an audio file are stored: whole numbers of 8 to 32 bits, or 32-bit float. */
struct SampleFormat
{
    int bits = 32;
    bool isFloat = true;

    bool operator== (const SampleFormat& other) const noexcept { return bits == other.bits && isFloat == other.isFloat; }
    bool operator!= (const SampleFormat& other) const noexcept { return ! operator== (other); }

    /** "16-bit", "24-bit", "32-bit float". */
    juce::String describe() const;

    /** The value of --bits: "16", "24" or "32f". */
    static std::optional<SampleFormat> fromOption (const juce::String& text);

    /** The format an output file of this type is written in: the requested one when given,
        else the input's as far as the type can hold it (float needs WAV; AIFF and FLAC hold
        at most 24 bits, FLAC at least 16). On failure returns false with a one-line reason. */
    static bool chooseForOutput (const juce::File& output, std::optional<SampleFormat> requested,
                                 SampleFormat input, SampleFormat& result, juce::String& error);

    /** "WAV", "AIFF" or "FLAC", from a file's extension. */
    static juce::String typeName (const juce::File& file);
};
