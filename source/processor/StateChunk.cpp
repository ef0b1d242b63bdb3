#include "StateChunk.h"

#include "presets/StrictXmlParser.h"

std::unique_ptr<juce::XmlElement> StateChunk::read (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356;
    constexpr int headerSize = 8;

    if (data == nullptr || sizeInBytes <= headerSize || juce::ByteOrder::littleEndianInt (data) != magic)
        return {};

    const auto declaredLength = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));
    if (declaredLength <= 0)
        return {};

    // A length beyond the end of the chunk reads the text that is there.
    const auto length = juce::jmin (sizeInBytes - headerSize, declaredLength);
    return StrictXmlParser::parse (juce::addBytesToPointer (data, headerSize), static_cast<size_t> (length));
}
