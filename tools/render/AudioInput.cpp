#include "AudioInput.h"

#include "WatchedInputStream.h"

namespace
{
    juce::String seconds (juce::int64 samples, double sampleRate)
    {
        return juce::String (static_cast<double> (samples) / sampleRate, 2) + " s";
    }
}

AudioInput::AudioInput (std::unique_ptr<juce::AudioFormatReader> r) : reader (std::move (r))
{
}

juce::int64 AudioInput::countReadableSamples (juce::AudioFormatReader& reader, WatchedInputStream& stream,
                                              const juce::File& file)
{
    juce::AudioBuffer<float> block (static_cast<int> (reader.numChannels), 8192);

    // A WAV or AIFF holds its samples uncompressed from where the first one is read, so the
    // file's size tells how many are there.
    if (! reader.getFormatName().startsWith ("FLAC"))
    {
        reader.read (&block, 0, 1, 0, true, true);
        const auto bytesPerFrame = juce::jmax (1, static_cast<int> (reader.numChannels * reader.bitsPerSample / 8));
        return (file.getSize() - stream.getFirstWatchedPosition()) / bytesPerFrame;
    }

    // A FLAC stream has to be decoded to the end. The decoder reads ahead of the samples it
    // hands out, so a cut is found in the block that first needs the missing frame.
    for (juce::int64 start = 0; start < reader.lengthInSamples; start += block.getNumSamples())
    {
        reader.read (&block, 0, block.getNumSamples(), start, true, true);
        if (stream.hadReadAtEnd())
            return start;
    }

    return reader.lengthInSamples;
}

std::unique_ptr<AudioInput> AudioInput::open (const juce::File& file, juce::String& error)
{
    const auto path = file.getFullPathName();

    if (file.isDirectory())
    {
        error = "the input " + path + " is a folder, not an audio file";
        return nullptr;
    }

    auto stream = std::make_unique<WatchedInputStream> (file);
    if (! file.existsAsFile() || ! stream->openedOk())
    {
        error = "cannot read the input file " + path;
        return nullptr;
    }

    if (file.getSize() == 0)
    {
        error = "the input file " + path + " is empty";
        return nullptr;
    }

    auto& watched = *stream;
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (std::move (stream)));

    if (reader == nullptr)
    {
        error = "unsupported or unreadable audio file " + path + " (WAV, AIFF or FLAC)";
        return nullptr;
    }

    if (reader->numChannels < 1 || reader->numChannels > 2)
    {
        error = "the input has " + juce::String (reader->numChannels) + " channels; Tarvel processes mono or stereo";
        return nullptr;
    }

    if (! (reader->sampleRate > 0.0) || reader->lengthInSamples <= 0)
    {
        error = "the input file " + path + " holds no audio";
        return nullptr;
    }

    watched.startWatching();
    if (const auto readable = countReadableSamples (*reader, watched, file); readable < reader->lengthInSamples)
    {
        error = "the input file " + path + " ends early: its header promises "
              + seconds (reader->lengthInSamples, reader->sampleRate) + " of audio, only the first "
              + seconds (juce::jmax<juce::int64> (0, readable), reader->sampleRate) + " is there";
        return nullptr;
    }

    return std::unique_ptr<AudioInput> (new AudioInput (std::move (reader)));
}
