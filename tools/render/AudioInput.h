#pragma once

#include "SampleFormat.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

class WatchedInputStream;

/** The audio file a render reads, opened with a reason when it cannot be. A file whose audio
    ends before its header says it does is refused, since JUCE's readers would quietly fill
    the rest with silence. */
class AudioInput
{
public:
    /** Opens a mono or stereo WAV, AIFF or FLAC file; on failure returns nullptr with a
        one-line reason naming the file and why it cannot be read, for a cut file how much
        of its audio is there. */
    static std::unique_ptr<AudioInput> open (const juce::File& file, juce::String& error);

    juce::AudioFormatReader& getReader() noexcept { return *reader; }
    SampleFormat getSampleFormat() const noexcept;

    /** "WAV", "AIFF" or "FLAC". */
    juce::String getTypeName() const;

private:
    explicit AudioInput (std::unique_ptr<juce::AudioFormatReader>);

    /** How many samples of the file's audio are really there. */
    static juce::int64 countReadableSamples (juce::AudioFormatReader&, WatchedInputStream&, const juce::File&);

    std::unique_ptr<juce::AudioFormatReader> reader;
};
