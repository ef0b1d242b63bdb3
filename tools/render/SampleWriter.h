#pragma once

#include "SampleFormat.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <vector>

/** Writes float audio to a file in a given sample format. Whole-number formats get each
    sample rounded to the nearest step and clipped at full scale, so that audio read from
    a file of that format comes back bit for bit; the clipped samples are counted. */
class SampleWriter
{
public:
    /** A writer into file of the type that target's extension names. On failure returns
        nullptr with a one-line reason. */
    static std::unique_ptr<SampleWriter> create (const juce::File& file, const juce::File& target,
                                                 double sampleRate, int numChannels, SampleFormat format,
                                                 juce::String& error);

    bool write (const juce::AudioBuffer<float>& audio, int numSamples);

    /** Flushes and closes the file, and completes the header of a float WAV. */
    void finish();

    juce::int64 getNumClippedSamples() const noexcept { return numClipped; }

    /** A sample as the left-aligned 32-bit whole number JUCE's writers take for a format
        of the given bits: rounded to the nearest step and limited to full scale. */
    static int toInteger (float sample, int bits, bool& clipped) noexcept;

private:
    SampleWriter (const juce::File&, std::unique_ptr<juce::AudioFormatWriter>, SampleFormat, int numChannels);

    juce::File file;
    std::unique_ptr<juce::AudioFormatWriter> writer;
    SampleFormat format;
    std::vector<std::vector<int>> integers;   // one block per channel, for whole-number formats
    juce::int64 numClipped = 0;
};
