#include "StrictXmlParser.h"

#include "XmlWellFormedness.h"

#include <cstring>

namespace
{
    /** UTF-8 as RFC 3629 defines it: no overlong form, no surrogate, nothing past U+10FFFF.
        The framework's own check lets overlong forms through and its strings then lose
        bytes of them, so a state read from such text would be saved as text that does not
        read back. */
    bool isStrictUtf8 (const unsigned char* bytes, size_t numBytes)
    {
        for (size_t i = 0; i < numBytes;)
        {
            const auto lead = bytes[i];
            size_t following = 0;
            juce::uint32 character = lead, smallest = 0;

            if (lead >= 0xf0 && lead <= 0xf4)       { following = 3; character = lead & 0x07u; smallest = 0x10000; }
            else if ((lead & 0xf0) == 0xe0)         { following = 2; character = lead & 0x0fu; smallest = 0x800; }
            else if (lead >= 0xc2 && lead <= 0xdf)  { following = 1; character = lead & 0x1fu; smallest = 0x80; }
            else if (lead >= 0x80)                  return false;

            if (numBytes - i <= following)
                return false;

            for (size_t k = 1; k <= following; ++k)
            {
                if ((bytes[i + k] & 0xc0) != 0x80)
                    return false;

                character = (character << 6) | (bytes[i + k] & 0x3fu);
            }

            if (character < smallest || character > 0x10ffff || (character >= 0xd800 && character <= 0xdfff))
                return false;

            i += following + 1;
        }

        return true;
    }

    /** Markup that neither a state nor a preset ever holds and that the framework's parser
        mishandles: it expands the entities a document type declares recursively and without
        limit, and it loops forever on a processing instruction followed by text inside an
        element. Only a leading XML declaration is allowed to begin with "<?". */
    bool holdsMarkupTheParserMishandles (const juce::String& text)
    {
        auto afterDeclaration = text.trimStart();
        if (afterDeclaration.startsWith ("<?xml"))
            afterDeclaration = afterDeclaration.fromFirstOccurrenceOf ("?>", false, false);

        return afterDeclaration.contains ("<?") || text.contains ("<!DOCTYPE");
    }
}

std::unique_ptr<juce::XmlElement> StrictXmlParser::parse (const void* utf8, size_t numBytes)
{
    if (utf8 == nullptr)
        return {};

    const auto* bytes = static_cast<const char*> (utf8);
    const auto* zero = static_cast<const char*> (std::memchr (bytes, 0, numBytes));
    auto length = zero != nullptr ? static_cast<size_t> (zero - bytes) : numBytes;

    if (length >= 3 && juce::CharPointer_UTF8::isByteOrderMark (bytes))
    {
        bytes += 3;
        length -= 3;
    }

    if (length == 0 || length > static_cast<size_t> (std::numeric_limits<int>::max())
        || ! isStrictUtf8 (reinterpret_cast<const unsigned char*> (bytes), length))
        return {};

    const auto text = juce::String::fromUTF8 (bytes, static_cast<int> (length));
    if (holdsMarkupTheParserMishandles (text) || ! XmlWellFormedness::check (text))
        return {};

    return juce::parseXML (text);
}

std::unique_ptr<juce::XmlElement> StrictXmlParser::parse (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (! file.existsAsFile() || ! file.loadFileAsData (bytes))
        return {};

    return parse (bytes.getData(), bytes.getSize());
}
