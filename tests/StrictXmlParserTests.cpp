#include "presets/StrictXmlParser.h"

#include <gtest/gtest.h>

namespace
{
    /** Parses an exact-size copy, so AddressSanitizer sees any read past the end of the bytes. */
    std::unique_ptr<juce::XmlElement> parse (const std::string& bytes)
    {
        const std::vector<char> exact (bytes.begin(), bytes.end());
        return StrictXmlParser::parse (exact.data(), exact.size());
    }
}

TEST (StrictXmlParserTest, ParsesWellFormedUtf8)
{
    const std::pair<std::string, const char*> cases[] {
        { "<PARAMETERS a=\"1\"><PARAM id=\"width\"/></PARAMETERS>", "PARAMETERS" },
        { "\xef\xbb\xbf<a/>", "a" },                                   // after a byte-order mark
        { std::string ("<a/>\0<not parsed", 16), "a" },                // the text ends at a zero byte
        { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- note -->\r\n<a>text<!-- note -->text</a>\r\n", "a" },
        { "<a name=\"Caf\xc3\xa9 \xf0\x9f\x8e\xa7\"/>", "a" },
    };

    for (const auto& [bytes, rootTag] : cases)
    {
        const auto xml = parse (bytes);
        ASSERT_NE (nullptr, xml) << bytes;
        EXPECT_EQ (juce::String::fromUTF8 (rootTag), xml->getTagName());
    }
}

TEST (StrictXmlParserTest, RefusesWhatTheFrameworksParserWouldMisreadOrCrashOn)
{
    const std::pair<const char*, std::string> cases[] {
        { "nothing", "" },
        { "only a byte-order mark", "\xef\xbb\xbf" },
        { "bytes that are not UTF-8", "<SOMETHING uiCurrentPresetName=\"Old\">\xff\xff\xff\xff</SOMETHING>" },
        { "a sequence cut short by the end", "<a x=\"\xc3" },
        { "an overlong form", "<PAR\xc0\xb2 id=\"sideMonitor\"/>" },                    // found by fuzzing: did not read back
        { "an encoded surrogate", "<a x=\"\xed\xa0\x80\"/>" },
        { "a reference to a surrogate", "<a x=\"&#xD800;\"/>" },
        { "a reference past U+10FFFF", "<a x=\"&#1114112;\"/>" },
        { "an attribute given twice", "<PARAM id=\"mono\" value=\"0\" id=\"sideMonitor\" value=\"1\"/>" },
        { "cut off inside the first tag", "<PARAMETERS uiCurrentPresetName=\"Mix\" uiCurr" },
        { "a processing instruction followed by text", "<?xml version=\"1.0\"?><a><?pi?>text</a>" },   // found by fuzzing: a hang
        { "an entity that refers to itself", "<!DOCTYPE a [<!ENTITY e \"&e;\">]><a x=\"&e;\"/>" },
        { "entities that multiply", "<!DOCTYPE a [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                                    "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
                                    "<a x=\"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"/>" },
    };

    for (const auto& [name, bytes] : cases)
        EXPECT_EQ (nullptr, parse (bytes)) << name;

    EXPECT_EQ (nullptr, StrictXmlParser::parse (nullptr, 10));
}
