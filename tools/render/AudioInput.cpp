/*
 * Opens a render's input file, or refuses it with a one-line reason. open checks the path, then
 * lets JUCE's format manager pick a reader. When no reader accepts the file, whyUnreadable parses
 * the first 64 KiB itself to name the cause: an encoding or bit depth, an AIFF-C compression, or
 * damage. A file that opens is then measured by countReadableSamples through the
 * WatchedInputStream the reader owns, so a file cut short of its header's length is refused as
 * well.
 */
#include "AudioInput.h"

#include "WatchedInputStream.h"

namespace
{
    // Only this many leading bytes are parsed for a diagnosis, so a format or COMM chunk lying
    // past them reads as missing.
    constexpr int headerBytes = 65536;

    juce::String fourCharacters (juce::MemoryInputStream& in)
    {
        char code[4] = {};
        in.read (code, 4);
        return juce::String (code, 4);
    }

    /** The chunk of a RIFF or IFF file with the given ID, as a stream positioned at its
        content; a null stream when the header holds no such chunk. */
    std::unique_ptr<juce::MemoryInputStream> findChunk (const juce::MemoryBlock& head, const char* id, bool bigEndian)
    {
        juce::MemoryInputStream in (head, false);
        in.setPosition (12);

        while (in.getNumBytesRemaining() >= 8)
        {
            const auto code = fourCharacters (in);
            // RIFF chunk sizes are little-endian, IFF sizes big-endian.
            const auto size = static_cast<juce::uint32> (bigEndian ? in.readIntBigEndian() : in.readInt());

            // The returned stream points into head without copying, so head must outlive it, and
            // its length is clipped to what head holds.
            if (code == id)
                return std::make_unique<juce::MemoryInputStream> (
                    static_cast<const char*> (head.getData()) + in.getPosition(),
                    static_cast<size_t> (juce::jmin<juce::int64> (size, in.getNumBytesRemaining())), false);

            // Chunks are padded to an even length, so after a 9-byte chunk the walk skips 10
            // bytes.
            in.skipNextBytes (size + (size & 1));
        }

        return nullptr;
    }

    juce::String whyNotWav (const juce::MemoryBlock& head)
    {
        const auto format = findChunk (head, "fmt ", false);
        if (format == nullptr || format->getTotalLength() < 16)
            return "the WAV header has no usable format chunk (the file is damaged)";

        // The fmt content holds the tag, then channels, rate, byte rate and block align (12
        // bytes), then bits per sample at offset 14.
        auto tag = static_cast<juce::uint16> (format->readShort());
        format->skipNextBytes (12);
        const auto bits = format->readShort();

        constexpr juce::uint16 extensible = 0xfffe, pcm = 1, ieeeFloat = 3;
        // The sub-format is read only when the chunk is at least 26 bytes long; otherwise the
        // extensible tag itself stays and counts as unsupported.
        if (tag == extensible && format->getTotalLength() >= 26)
        {
            format->setPosition (24);   // the sub-format GUID begins with the format tag
            tag = static_cast<juce::uint16> (format->readShort());
        }

        if (tag == ieeeFloat && bits != 32)
            return juce::String (bits) + "-bit float WAV is not supported (32-bit float is)";
        if (tag == pcm && (bits < 8 || bits > 32))
            return juce::String (bits) + "-bit WAV is not supported (8 to 32 bits are)";
        // An unknown tag is printed as four hex digits, so tag 2 reads "WAV encoding 0x0002".
        if (tag != pcm && tag != ieeeFloat)
            return "WAV encoding 0x" + juce::String::toHexString (static_cast<int> (tag)).paddedLeft ('0', 4)
                 + " is not supported (PCM and 32-bit float are)";

        // Every check here passed yet JUCE still refused the file, so damage is all that is left
        // to report.
        return "the WAV header is damaged";
    }

    juce::String whyNotAiff (const juce::MemoryBlock& head, bool isCompressedType)
    {
        const auto common = findChunk (head, "COMM", true);
        // COMM must hold channels, frame count, sample size and the 10-byte rate, 18 bytes in all.
        if (common == nullptr || common->getTotalLength() < 18)
            return "the AIFF header has no usable COMM chunk (the file is damaged)";

        // Only AIFF-C carries the four-character compression type, at offset 18 right after the
        // rate.
        if (isCompressedType && common->getTotalLength() >= 22)
        {
            common->setPosition (18);
            const auto compression = fourCharacters (*common);
            if (! juce::StringArray { "NONE", "sowt", "twos", "fl32", "FL32" }.contains (compression))
                return "AIFF-C compressed as '" + compression + "' is not supported";
        }

        return "the AIFF header is damaged";
    }

    juce::String whyUnreadable (const juce::File& file)
    {
        juce::MemoryBlock head;
        juce::FileInputStream (file).readIntoMemoryBlock (head, headerBytes);

        juce::MemoryInputStream in (head, false);
        // The container ID sits at byte 0, its size at 4 and the form type at 8.
        const auto container = fourCharacters (in);
        in.skipNextBytes (4);
        const auto type = fourCharacters (in);

        if ((container == "RIFF" || container == "RF64") && type == "WAVE")
            return whyNotWav (head);
        if (container == "FORM" && (type == "AIFF" || type == "AIFC"))
            return whyNotAiff (head, type == "AIFC");
        if (container == "fLaC")
            return "the FLAC stream is damaged";

        return "it is not a WAV, AIFF or FLAC file";
    }

    juce::String seconds (juce::int64 samples, double sampleRate)
    {
        // For example, 88200 samples at 44100 Hz give "2.00 s".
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
        // Reading one frame lets the stream note where the sample data starts, which the size sum
        // below subtracts.
        reader.read (&block, 0, 1, 0, true, true);
        // A stereo 24-bit file has 6-byte frames, so data from byte 44 in a 600,044-byte file
        // gives 100,000 frames. The jmax keeps a zero width from dividing by zero.
        const auto bytesPerFrame = juce::jmax (1, static_cast<int> (reader.numChannels * reader.bitsPerSample / 8));
        return (file.getSize() - stream.getFirstWatchedPosition()) / bytesPerFrame;
    }

    // A FLAC stream has to be decoded to the end. The decoder reads ahead of the samples it
    // hands out, so a cut is found in the block that first needs the missing frame.
    for (juce::int64 start = 0; start < reader.lengthInSamples; start += block.getNumSamples())
    {
        // Blocks of 8192 are decoded in turn. If the stream reports a read at its end during the
        // block starting at 81920, 81920 is returned, so the count falls on a block boundary.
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

    // The reference stays usable after the move below only because a reader that is created owns
    // the stream for as long as it lives.
    auto& watched = *stream;
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (std::move (stream)));

    if (reader == nullptr)
    {
        error = "cannot read " + path + ": " + whyUnreadable (file);
        return nullptr;
    }

    if (reader->numChannels < 1 || reader->numChannels > 2)
    {
        error = "the input has " + juce::String (reader->numChannels) + " channels; Tarvel processes mono or stereo";
        return nullptr;
    }

    // The negated comparison also refuses a NaN rate.
    if (! (reader->sampleRate > 0.0) || reader->lengthInSamples <= 0)
    {
        error = "the input file " + path + " holds no audio";
        return nullptr;
    }

    watched.startWatching();
    // A count below the header's length means the file is cut short. jmax shows a negative count
    // as 0 s.
    if (const auto readable = countReadableSamples (*reader, watched, file); readable < reader->lengthInSamples)
    {
        error = "the input file " + path + " ends early: its header promises "
              + seconds (reader->lengthInSamples, reader->sampleRate) + " of audio, only the first "
              + seconds (juce::jmax<juce::int64> (0, readable), reader->sampleRate) + " is there";
        return nullptr;
    }

    return std::unique_ptr<AudioInput> (new AudioInput (std::move (reader)));
}

SampleFormat AudioInput::getSampleFormat() const noexcept
{
    return { static_cast<int> (reader->bitsPerSample), reader->usesFloatingPointData };
}

juce::String AudioInput::getTypeName() const
{
    return reader->getFormatName().upToFirstOccurrenceOf (" ", false, false);   // "WAV file" and so on
}

