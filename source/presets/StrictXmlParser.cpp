#include "StrictXmlParser.h"

#include "XmlWellFormedness.h"

#include <cstring>

namespace
{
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
        || ! juce::CharPointer_UTF8::isValidString (bytes, static_cast<int> (length)))
        return {};

    const auto text = juce::String::fromUTF8 (bytes, static_cast<int> (length));
    if (holdsMarkupTheParserMishandles (text) || ! XmlWellFormedness::check (text))
        return {};

    return juce::parseXML (text);
}
