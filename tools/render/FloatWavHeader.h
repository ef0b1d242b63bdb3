#pragma once

#include <juce_core/juce_core.h>

/** Completes the header JUCE writes for a mono or stereo float WAV. JUCE gives such a file a
    16-byte format chunk and no fact chunk, which the WAV format asks of every encoding but
    PCM and which standard readers warn about. JUCE pads its header with a JUNK chunk so that
    a larger format chunk fits; the missing parts go there, and the audio stays where it is. */
class FloatWavHeader
{
public:
    /** Rewrites the header of a float WAV that JUCE wrote: an 18-byte format chunk and a fact
        chunk with the frame count. Returns false, changing nothing, for any other file. */
    static bool complete (const juce::File& wav);
};
