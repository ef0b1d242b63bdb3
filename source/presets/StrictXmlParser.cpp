#include "StrictXmlParser.h"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace
{
    /** Control characters other than tab and line ends, U+FFFE and U+FFFF: XML 1.0 has no
        place for them, yet UTF-8 encodes them and the framework reads and writes them. */
    bool isOutsideXmlButEncodable (juce::uint32 character) noexcept
    {
        return (character >= 0x01 && character < 0x20 && character != '\t' && character != '\n' && character != '\r')
            || character == 0xfffe || character == 0xffff;
    }

    /** The framework writes each such character in a name as a numeric character reference,
        which expat refuses, so a state or preset holding one would not read back. Expat is
        shown those references as references to a tab instead; the framework still reads
        the text as it is. */
    std::string withOutsideReferencesAsTabs (std::string_view text)
    {
        std::string shown (text);

        for (auto at = shown.find ("&#"); at != std::string::npos; at = shown.find ("&#", at + 2))
        {
            const auto hex = at + 2 < shown.size() && shown[at + 2] == 'x';
            const auto digits = at + (hex ? 3 : 2);
            auto end = digits;
            juce::uint32 character = 0;

            for (; end < shown.size() && character <= 0x10ffff; ++end)
            {
                const auto digit = juce::CharacterFunctions::getHexDigitValue (static_cast<juce::juce_wchar> (shown[end]));
                if (digit < 0 || digit >= (hex ? 16 : 10))
                    break;

                character = character * (hex ? 16u : 10u) + static_cast<juce::uint32> (digit);
            }

            // Zeros and a 9 in the same digits name a tab, which keeps every offset as it was.
            if (end > digits && end < shown.size() && shown[end] == ';' && isOutsideXmlButEncodable (character))
            {
                std::fill (shown.begin() + static_cast<std::ptrdiff_t> (digits), shown.begin() + static_cast<std::ptrdiff_t> (end), '0');
                shown[end - 1] = '9';
            }
        }

        return shown;
    }

    /** What expat's handlers share: the parser, to stop it, and how many elements are open. */
    struct Reading
    {
        XML_Parser parser;
        int depth = 0;
    };

    /** The framework's parser reads nested elements by recursion, so a crafted document of
        enough nested elements would overflow the stack; states and presets nest two deep. */
    constexpr int maximumDepth = 100;

    /** Stops the parse, which then fails. */
    void refuse (void* reading)
    {
        XML_StopParser (static_cast<Reading*> (reading)->parser, XML_FALSE);
    }

    void XMLCALL refuseDocumentType (void* reading, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        refuse (reading);
    }

    void XMLCALL refuseProcessingInstruction (void* reading, const XML_Char*, const XML_Char*)
    {
        refuse (reading);
    }

    void XMLCALL openElement (void* reading, const XML_Char*, const XML_Char**)
    {
        if (++static_cast<Reading*> (reading)->depth > maximumDepth)
            refuse (reading);
    }

    void XMLCALL closeElement (void* reading, const XML_Char*)
    {
        --static_cast<Reading*> (reading)->depth;
    }

    /** Expat decides well-formedness and strict UTF-8 (no overlong form, no surrogate,
        nothing past U+10FFFF, in bytes or in character references); the encoding is fixed
        to UTF-8 whatever the declaration says, because that is how the framework reads the
        text afterwards. A document type declaration is refused as soon as it starts, so no
        entity is ever declared, expanded or fetched from outside, and so is any processing
        instruction (the framework's parser loops forever on one followed by text) and any
        element nested too deep. */
    bool expatAccepts (const char* bytes, size_t length)
    {
        const std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype (&XML_ParserFree)>
            parser (XML_ParserCreate ("UTF-8"), &XML_ParserFree);

        if (parser == nullptr)
            return false;

        Reading reading { parser.get() };
        XML_SetUserData (parser.get(), &reading);
        XML_SetStartDoctypeDeclHandler (parser.get(), refuseDocumentType);
        XML_SetProcessingInstructionHandler (parser.get(), refuseProcessingInstruction);
        XML_SetElementHandler (parser.get(), openElement, closeElement);

        const auto shown = withOutsideReferencesAsTabs ({ bytes, length });
        return XML_Parse (parser.get(), shown.data(), static_cast<int> (shown.size()), XML_TRUE) == XML_STATUS_OK;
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

    if (length > static_cast<size_t> (std::numeric_limits<int>::max()) || ! expatAccepts (bytes, length))
        return {};

    return juce::parseXML (juce::String::fromUTF8 (bytes, static_cast<int> (length)));
}

std::unique_ptr<juce::XmlElement> StrictXmlParser::parse (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (! file.existsAsFile() || ! file.loadFileAsData (bytes))
        return {};

    return parse (bytes.getData(), bytes.getSize());
}
