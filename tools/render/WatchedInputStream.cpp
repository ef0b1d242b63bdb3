/*
 * Forwards every call to a file stream. Once startWatching() has been called, it also records
 * where the first read began and whether any read came up short or found the end.
 */
#include "WatchedInputStream.h"

WatchedInputStream::WatchedInputStream (const juce::File& file) : stream (file)
{
}

int WatchedInputStream::read (void* destBuffer, int maxBytesToRead)
{
    // Taken before the first watched read moves the position.
    if (watching && firstWatchedPosition < 0)
        firstWatchedPosition = stream.getPosition();

    const auto bytesRead = stream.read (destBuffer, maxBytesToRead);

    // A request for no bytes says nothing about the file, so it is not counted.
    if (watching && maxBytesToRead > 0)
    {
        shortRead = shortRead || bytesRead < maxBytesToRead;
        readAtEnd = readAtEnd || bytesRead <= 0;
    }

    return bytesRead;
}

bool WatchedInputStream::isExhausted()
{
    const auto exhausted = stream.isExhausted();
    readAtEnd = readAtEnd || (watching && exhausted);
    return exhausted;
}
