/*
 * Rewrites in place the header of an IEEE float WAV laid out as JUCE writes it. The 16-byte fmt
 * chunk becomes an 18-byte one, and a fact chunk with the frame count is added. The JUNK chunk
 * shrinks by exactly the bytes added, so the data chunk stays at byte 96 and neither the RIFF size
 * nor the samples move.
 */
#include "FloatWavHeader.h"

namespace
{
    // JUCE's layout: RIFF header, a 52-byte JUNK chunk, a 16-byte fmt chunk, the data chunk.
    constexpr int junkStart = 12, junkSize = 52, formatStart = junkStart + 8 + junkSize, formatSize = 16,
                  dataStart = formatStart + 8 + formatSize;
    // 52 - 2 - 12 leaves 38 bytes of JUNK. JUNK, fmt and fact then span 46 + 26 + 12 = 84 bytes,
    // bytes 12 to 96 as before.
    constexpr int completedFormatSize = 18, factSize = 4,
                  completedJunkSize = junkSize - (completedFormatSize - formatSize) - (8 + factSize);
    constexpr short ieeeFloat = 3;

    bool hasChunk (const juce::MemoryBlock& header, int offset, const char* id, int size)
    {
        return std::memcmp (static_cast<const char*> (header.getData()) + offset, id, 4) == 0
            && juce::ByteOrder::littleEndianInt (static_cast<const char*> (header.getData()) + offset + 4)
                   == static_cast<juce::uint32> (size);
    }

    void writeChunkHeader (juce::OutputStream& out, const char* id, int size)
    {
        out.write (id, 4);
        out.writeInt (size);
    }
}

bool FloatWavHeader::complete (const juce::File& wav)
{
    juce::MemoryBlock header;
    // Reads up to the data chunk's size field, 104 bytes; a shorter file is left untouched.
    if (juce::FileInputStream (wav).readIntoMemoryBlock (header, dataStart + 8) != dataStart + 8)
        return false;

    const auto* bytes = static_cast<const char*> (header.getData());
    const auto formatTag = static_cast<short> (juce::ByteOrder::littleEndianShort (bytes + formatStart + 8));
    // Block align sits 12 bytes into the fmt content, after tag, channels, rate and byte rate.
    const auto blockAlign = juce::ByteOrder::littleEndianShort (bytes + formatStart + 8 + 12);

    if (std::memcmp (bytes, "RIFF", 4) != 0 || std::memcmp (bytes + 8, "WAVE", 4) != 0
        || ! hasChunk (header, junkStart, "JUNK", junkSize) || ! hasChunk (header, formatStart, "fmt ", formatSize)
        || std::memcmp (bytes + dataStart, "data", 4) != 0 || formatTag != ieeeFloat || blockAlign == 0)
        return false;

    // Stereo float has 8-byte frames, so a data size of 800000 gives 100000 frames.
    const auto numFrames = juce::ByteOrder::littleEndianInt (bytes + dataStart + 4) / blockAlign;

    juce::MemoryOutputStream completed;
    writeChunkHeader (completed, "JUNK", completedJunkSize);
    completed.writeRepeatedByte (0, completedJunkSize);
    writeChunkHeader (completed, "fmt ", completedFormatSize);
    completed.write (bytes + formatStart + 8, formatSize);
    completed.writeShort (0);   // no extension
    writeChunkHeader (completed, "fact", factSize);
    completed.writeInt (static_cast<int> (numFrames));
    jassert (completed.getDataSize() == static_cast<size_t> (dataStart - junkStart));

    // FileOutputStream opens an existing file at its end, so the position is moved back to the
    // JUNK chunk before the 84 bytes are overwritten.
    juce::FileOutputStream out (wav);
    return out.openedOk() && out.setPosition (junkStart)
        && out.write (completed.getData(), completed.getDataSize()) && (out.flush(), out.getStatus().wasOk());
}
