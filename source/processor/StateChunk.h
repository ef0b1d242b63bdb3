#pragma once

#include <juce_core/juce_core.h>

/** Reads a state chunk in the framework's binary layout: the magic "VC2!", a little-endian
    length, the XML text and a zero byte. Stricter than the framework's own reader: the text
    must be a complete, well-formed document in UTF-8, and no byte outside the chunk is read,
    so a damaged chunk from a host's project file changes nothing instead of resetting
    parameters or crashing. */
class StateChunk
{
public:
    static std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes);
};
