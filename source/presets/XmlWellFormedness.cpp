#include "XmlWellFormedness.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace
{
    /** Reads a UTF-8 document byte by byte; markup is ASCII, so any byte of a multi-byte
        character counts as a name character, which is what XML allows there. */
    class Scanner
    {
    public:
        explicit Scanner (std::string_view textToScan) : text (textToScan) {}

        bool readDocument()
        {
            skipMisc (true);

            if (! lookingAt ("<"))
                return false;

            std::vector<std::string_view> openElements;
            if (! readStartTag (openElements))
                return false;

            while (! openElements.empty())
                if (! readContent (openElements))
                    return false;

            skipMisc (false);
            return atEnd();
        }

    private:
        std::string_view text;
        size_t position = 0;

        bool atEnd() const noexcept { return position >= text.size(); }
        char current() const noexcept { return atEnd() ? '\0' : text[position]; }
        bool lookingAt (std::string_view prefix) const noexcept { return text.substr (position, prefix.size()) == prefix; }

        static bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

        static bool isNameStart (char c) noexcept
        {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || (c & 0x80) != 0;
        }

        static bool isNameChar (char c) noexcept
        {
            return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
        }

        /** Moves past c when it is the current character. */
        bool expect (char c)
        {
            if (current() != c)
                return false;

            ++position;
            return true;
        }

        bool skipSpace()
        {
            const auto start = position;
            while (isSpace (current()))
                ++position;
            return position > start;
        }

        /** Moves past the next occurrence of terminator; false when there is none. */
        bool skipPast (std::string_view terminator)
        {
            const auto found = text.find (terminator, position);
            if (found == std::string_view::npos)
                return false;

            position = found + terminator.size();
            return true;
        }

        std::string_view readName()
        {
            const auto start = position;
            if (isNameStart (current()))
                while (isNameChar (current()))
                    ++position;
            return text.substr (start, position - start);
        }

        /** Comments, processing instructions and white space; before the root also a
            document type declaration. Stops at anything else, or at a construct left open. */
        void skipMisc (bool beforeRoot)
        {
            for (;;)
            {
                skipSpace();
                const auto start = position;

                bool skipped = false;
                if (lookingAt ("<?"))
                    skipped = skipPast ("?>");
                else if (lookingAt ("<!--"))
                    skipped = skipPast ("-->");
                else if (beforeRoot && lookingAt ("<!DOCTYPE"))
                    skipped = skipDocumentType();

                if (! skipped)
                {
                    position = start;
                    return;
                }
            }
        }

        bool skipDocumentType()
        {
            // The internal subset in brackets may hold '>' of its own declarations.
            for (bool inSubset = false; ! atEnd(); ++position)
            {
                const auto c = current();
                inSubset = (c == '[') || (inSubset && c != ']');

                if (c == '>' && ! inSubset)
                {
                    ++position;
                    return true;
                }
            }
            return false;
        }

        bool readReference()
        {
            ++position;   // '&'

            if (lookingAt ("#x"))
            {
                position += 2;
                return readCharacterNumber (16) && expect (';');
            }

            if (expect ('#'))
                return readCharacterNumber (10) && expect (';');

            return ! readName().empty() && expect (';');
        }

        /** The digits of a character reference, which must name a character that UTF-8
            can encode: a surrogate or a number past U+10FFFF would be written back as
            bytes that no longer read as UTF-8. */
        bool readCharacterNumber (int base)
        {
            const auto start = position;
            juce::int64 value = 0;

            for (;; ++position)
            {
                const auto digit = juce::CharacterFunctions::getHexDigitValue (static_cast<juce::juce_wchar> (current()));
                if (digit < 0 || digit >= base)
                    break;

                value = value * base + digit;
                if (value > 0x10ffff)
                    return false;
            }

            return position > start && (value < 0xd800 || value > 0xdfff);
        }

        bool readAttributeValue()
        {
            const auto quote = current();
            if (quote != '"' && quote != '\'')
                return false;

            for (++position; ! atEnd();)
            {
                const auto c = current();

                if (c == quote)
                {
                    ++position;
                    return true;
                }

                if (c == '<' || (c == '&' && ! readReference()))
                    return false;

                if (c != '&')
                    ++position;
            }
            return false;
        }

        /** At '<' of a start tag: reads it and, unless it closes itself, opens the element. */
        bool readStartTag (std::vector<std::string_view>& openElements)
        {
            ++position;
            const auto name = readName();
            if (name.empty())
                return false;

            std::vector<std::string_view> attributeNames;

            for (;;)
            {
                const auto spaced = skipSpace();

                if (lookingAt ("/>"))
                {
                    position += 2;
                    return true;
                }

                if (lookingAt (">"))
                {
                    ++position;
                    openElements.push_back (name);
                    return true;
                }

                const auto attribute = readName();
                if (! spaced || attribute.empty()
                    || std::find (attributeNames.begin(), attributeNames.end(), attribute) != attributeNames.end())
                    return false;

                attributeNames.push_back (attribute);

                skipSpace();
                if (! expect ('='))
                    return false;

                skipSpace();
                if (! readAttributeValue())
                    return false;
            }
        }

        /** One piece of an open element's content: text, a reference, a comment, a CDATA
            section, a processing instruction, a child's start tag or the element's end tag. */
        bool readContent (std::vector<std::string_view>& openElements)
        {
            if (atEnd())
                return false;

            if (lookingAt ("</"))
            {
                position += 2;
                const auto name = readName();
                skipSpace();

                if (name != openElements.back() || ! expect ('>'))
                    return false;

                openElements.pop_back();
                return true;
            }

            if (lookingAt ("<!--"))
                return skipPast ("-->");

            if (lookingAt ("<![CDATA["))
                return skipPast ("]]>");

            if (lookingAt ("<?"))
                return skipPast ("?>");

            if (lookingAt ("<"))
                return readStartTag (openElements);

            if (lookingAt ("&"))
                return readReference();

            ++position;
            return true;
        }
    };
}

bool XmlWellFormedness::check (const juce::String& text)
{
    const auto utf8 = text.toStdString();
    return Scanner (utf8).readDocument();
}
