/*
 * Tests StrictXmlParser::parse, which takes a pointer and a byte count and returns a
 * juce::XmlElement or nullptr. The first test pairs well-formed UTF-8 inputs with their expected
 * root tag. The second lists inputs that must be refused: bad encodings, out-of-range references,
 * repeated attributes, document type declarations and entities, names outside the C library's
 * letters (Linux and Windows differ here), and nesting deeper than 100. The last two tests reuse a
 * malformed-document list and every cut-off prefix of a preset document. Every call goes through
 * the local helper, which first copies the bytes into a buffer of exact size.
 */
#include "presets/StrictXmlParser.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

namespace
{
    /** Parses an exact-size copy, so AddressSanitizer sees any read past the end of the bytes. */
    std::unique_ptr<juce::XmlElement> parse (const std::string& bytes)
    {
        // A std::string keeps a terminating zero after size(), which would hide an overrun; the
        // vector's buffer ends at the last byte, so any read past it leaves the allocation.
        const std::vector<char> exact (bytes.begin(), bytes.end());
        return StrictXmlParser::parse (exact.data(), exact.size());
    }
}

TEST (StrictXmlParserTest, ParsesWellFormedUtf8)
{
    // Each pair is the input bytes and the expected root tag. The explicit length 16 (4 for
    // "<a/>", 1 for the zero, 11 for the rest) keeps the embedded zero, which construction from a
    // plain const char* would stop at.
    const std::pair<std::string, const char*> cases[] {
        { "<PARAMETERS a=\"1\"><PARAM id=\"width\"/></PARAMETERS>", "PARAMETERS" },
        { "\xef\xbb\xbf<a/>", "a" },                                   // after a byte-order mark
        { std::string ("<a/>\0<not parsed", 16), "a" },                // the text ends at a zero byte
        { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- note -->\r\n<a>text<!-- note -->text</a>\r\n", "a" },
        { "<a name=\"Caf\xc3\xa9 \xf0\x9f\x8e\xa7\"/>", "a" },
        { "<a><!-- <?pi?> <!DOCTYPE a> --><![CDATA[<?pi?>]]>text</a>", "a" },  // only look like declarations
        { "<a x=\"&#1;&#x1f;&#65535;\">&#00011;</a>", "a" }, // as the framework writes controls
        { "<PARAMETERS/>", "PARAMETERS" },
        { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PARAMETERS a=\"1\"\r\n  b='2'>\r\n  <PARAM id=\"width\" value=\"50\"/>\r\n</PARAMETERS>\r\n", "PARAMETERS" },
        { "<a><a><a/></a></a>", "a" },
    };

    for (const auto& [bytes, rootTag] : cases)
    {
        const auto xml = parse (bytes);
        // ASSERT rather than EXPECT, so a refused input ends the test before the next line
        // dereferences nullptr; the input is streamed to identify the case.
        ASSERT_NE (nullptr, xml) << bytes;
        EXPECT_EQ (juce::String::fromUTF8 (rootTag), xml->getTagName());
    }
}

TEST (StrictXmlParserTest, RefusesWhatTheFrameworksParserWouldMisreadOrCrashOn)
{
    // Each pair is a label printed on failure and the bytes, kept as std::string so that bytes
    // after a zero would survive.
    const std::pair<const char*, std::string> cases[] {
        { "nothing", "" },
        { "only a byte-order mark", "\xef\xbb\xbf" },
        { "bytes that are not UTF-8", "<SOMETHING uiCurrentPresetName=\"Old\">\xff\xff\xff\xff</SOMETHING>" },
        { "a sequence cut short by the end", "<a x=\"\xc3" },
        { "an overlong form", "<PAR\xc0\xb2 id=\"sideMonitor\"/>" },   // found by fuzzing: did not read back
        { "an encoded surrogate", "<a x=\"\xed\xa0\x80\"/>" },
        { "a reference to a surrogate", "<a x=\"&#xD800;\"/>" },
        { "a reference past U+10FFFF", "<a x=\"&#1114112;\"/>" },
        { "an attribute given twice", "<PARAM id=\"mono\" value=\"0\" id=\"sideMonitor\" value=\"1\"/>" },
        { "cut off inside the first tag", "<PARAMETERS uiCurrentPresetName=\"Mix\" uiCurr" },
        { "a processing instruction followed by text", "<?xml version=\"1.0\"?><a><?pi?>text</a>" },   // found by fuzzing: a hang
        { "a processing instruction after a CDATA section", "<!-- before --><a><!-- inside --><![CDATA[ <not> & markup ]]><?pi data?>text &amp; &#65; &#x42; &lt;</a><!-- after -->" },
        { "a declared entity", "<!DOCTYPE a [ <!ENTITY e \"x\"> ]><a x=\"&e;\"></a >" },
        { "an external document type", "<!DOCTYPE PROPERTIES SYSTEM \"size.dtd\"><PROPERTIES val=\"&size;\"/>" },
        { "Latin-1 declared as such", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a x=\"\xc0\xb2\"/>" },
        { "an entity that refers to itself", "<!DOCTYPE a [<!ENTITY e \"&e;\">]><a x=\"&e;\"/>" },
        { "entities that multiply", "<!DOCTYPE a [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                                    "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
                                    "<a x=\"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"/>" },
    };

    for (const auto& [name, bytes] : cases)
        EXPECT_EQ (nullptr, parse (bytes)) << name;

    // The framework takes letters in names from the C library, whose C locale knows none outside
    // ASCII on Linux and the Latin ones on Windows: a name it cannot read is refused, one it can is read whole.
    const auto names = parse ("<caf\xc3\xa9 \xc3\xa9t\xc3\xa9=\"\xc3\xa9\"/>");
#if JUCE_WINDOWS
    // On Windows the name's letters are known to the C library, so the element and its attribute
    // must be read in full, not cut short.
    ASSERT_NE (nullptr, names);
    EXPECT_EQ (juce::String::fromUTF8 ("caf\xc3\xa9"), names->getTagName());
    EXPECT_EQ (juce::String::fromUTF8 ("\xc3\xa9"), names->getStringAttribute (juce::String::fromUTF8 ("\xc3\xa9t\xc3\xa9")));
#else
    EXPECT_EQ (nullptr, names);
#endif

    // Nested deep enough, the framework's recursive parser overflows the stack.
    const auto nested = [] (int depth) { return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth); };
    // Depth 100 is accepted and depth 101 refused, which places the nesting limit exactly between
    // them.
    EXPECT_NE (nullptr, parse (nested (100).toStdString()));
    EXPECT_EQ (nullptr, parse (nested (101).toStdString()));
    // Seven bytes per level ("<a>" plus "</a>") make a 7,000,000-byte input, which must be refused
    // without recursing that deep.
    EXPECT_EQ (nullptr, parse (nested (1000000).toStdString()));

    // A null pointer with a nonzero size must yield nullptr rather than be read.
    EXPECT_EQ (nullptr, StrictXmlParser::parse (nullptr, 10));
}

TEST (StrictXmlParserTest, RejectsWhatTheFrameworksParserWouldPassOffAsAnEmptyElement)
{
    const char* documents[] {
        "",
        "   ",
        "just words",
        "<PARAMETERS",                                                  // cut off inside the first tag
        "<PARAMETERS uiCurrentPresetName=\"Mix\" uiCurrentPres",
        "<PARAMETERS a=1><PARAM id=\"width\" value=\"5\"/></PARAMETERS>", // unquoted value
        "<PARAMETERS><PARAM id=\"mono\" value=\"0\" id=\"sideMonitor\" value=\"0\"/></PARAMETERS>", // an attribute twice
        "<a><b></c></a>",                                               // end tag of another element
        "<a></a>trailing",
        "<a/><b/>",
        "<a x=\"1\"y=\"2\"/>",
        "<a x=\"<\"/>",
        "<a>&amp</a>",
        "<a>&#xZ;</a>",
        "<a><!-- never closed </a>",
        "<a><![CDATA[ never closed </a>",
        "<!DOCTYPE a [ <!ENTITY e \"x\"> <a/>",
        "<a",
        "< a/>",
    };

    // Each const char* converts to std::string, so the parser gets exactly the bytes before the
    // terminating zero.
    for (const auto* document : documents)
        EXPECT_EQ (nullptr, parse (document)) << document;
}

TEST (StrictXmlParserTest, RejectsEveryCutOffPrefixOfAPresetDocument)
{
    // A small tree shaped like a saved preset: root attributes for the identity and window width,
    // then three PARAM children.
    juce::ValueTree state ("PARAMETERS", { { "uiCurrentPresetName", "Wide 150" }, { "uiCurrentPresetIsUser", false },
                                           { "uiCurrentPresetModified", true }, { "uiSavedWindowWidth", 1056.0 } });
    for (const auto* id : { "power", "width", "balance" })
        state.appendChild (juce::ValueTree ("PARAM", { { "id", id }, { "value", 1.0 } }), nullptr);

    const auto document = state.createXml()->toString();
    // Trailing whitespace is trimmed so that the loop skips prefixes that only lack trailing
    // whitespace, which are still well-formed; every prefix it does test lacks at least the root's
    // closing '>'.
    const auto complete = document.trimEnd().length();
    ASSERT_NE (nullptr, parse (document.toStdString()));

    // All content is ASCII, so character length equals byte length after toStdString; ASSERT stops
    // at the first accepted prefix and prints it.
    for (int length = 0; length < complete; ++length)
        ASSERT_EQ (nullptr, parse (document.substring (0, length).toStdString())) << document.substring (0, length);
}
