#pragma once

#include <juce_core/juce_core.h>

/** A file stream that notes reads the file could not satisfy. JUCE's audio readers fill
    what a file lacks with silence and report success, so a cut file would otherwise pass
    for a whole one. Reads are only watched once startWatching() was called, so that a
    reader's look at the headers does not count. */
class WatchedInputStream : public juce::InputStream
{
public:
    explicit WatchedInputStream (const juce::File& file);

    bool openedOk() const { return stream.openedOk(); }

    void startWatching() noexcept { watching = true; }

    /** Where the first watched read began: the start of the audio data for a reader that
        reads a file from its first sample. */
    juce::int64 getFirstWatchedPosition() const noexcept { return firstWatchedPosition; }

    /** A watched read got fewer bytes than it asked for. */
    bool hadShortRead() const noexcept { return shortRead; }

    /** While watched, the reader wanted more of the file once it had all of it: a read got
        nothing, or the reader asked whether the end was reached when it was. */
    bool hadReadAtEnd() const noexcept { return readAtEnd; }

    juce::int64 getTotalLength() override { return stream.getTotalLength(); }
    bool isExhausted() override;
    int read (void* destBuffer, int maxBytesToRead) override;
    juce::int64 getPosition() override { return stream.getPosition(); }
    bool setPosition (juce::int64 newPosition) override { return stream.setPosition (newPosition); }

private:
    juce::FileInputStream stream;
    bool watching = false, shortRead = false, readAtEnd = false;
    juce::int64 firstWatchedPosition = -1;
};
