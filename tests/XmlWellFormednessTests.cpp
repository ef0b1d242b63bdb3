/*
 * Tests XmlWellFormedness::check, a yes-or-no test on a juce::String. It accepts documents with
 * declarations, comments, CDATA, an internal DTD with an entity, and non-ASCII names, all of which
 * StrictXmlParser refuses in part. It rejects the same malformed list the parser refuses, and
 * every cut-off prefix of a preset document.
 */
#include "presets/XmlWellFormedness.h"

#include <juce_data_structures/juce_data_structures.h>

#include <gtest/gtest.h>

TEST (XmlWellFormednessTest, AcceptsWellFormedDocuments)
{
    const char* documents[] {
        "<PARAMETERS/>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PARAMETERS a=\"1\"\r\n  b='2'>\r\n  <PARAM id=\"width\" value=\"50\"/>\r\n</PARAMETERS>\r\n",
        "<!-- before --><a><!-- inside --><![CDATA[ <not> & markup ]]><?pi data?>text &amp; &#65; &#x42; &lt;</a><!-- after -->",
        "<!DOCTYPE a [ <!ENTITY e \"x\"> ]><a x=\"&e;\"></a >",
        "<a><a><a/></a></a>",
        "<caf\xc3\xa9 \xc3\xa9t\xc3\xa9=\"\xc3\xa9\"/>",
    };

    for (const auto* document : documents)
        EXPECT_TRUE (XmlWellFormedness::check (juce::String::fromUTF8 (document))) << document;
}

TEST (XmlWellFormednessTest, RejectsWhatTheFrameworksParserWouldPassOffAsAnEmptyElement)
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

    for (const auto* document : documents)
        EXPECT_FALSE (XmlWellFormedness::check (document)) << document;
}

TEST (XmlWellFormednessTest, RejectsEveryCutOffPrefixOfAPresetDocument)
{
    juce::ValueTree state ("PARAMETERS", { { "uiCurrentPresetName", "Wide 150" }, { "uiCurrentPresetIsUser", false },
                                           { "uiCurrentPresetModified", true }, { "uiSavedWindowWidth", 1056.0 } });
    for (const auto* id : { "power", "width", "balance" })
        state.appendChild (juce::ValueTree ("PARAM", { { "id", id }, { "value", 1.0 } }), nullptr);

    const auto document = state.createXml()->toString();
    // Trimming leaves out prefixes that only lack trailing whitespace; each prefix tested lacks at
    // least the root's closing '>'.
    const auto complete = document.trimEnd().length();
    ASSERT_TRUE (XmlWellFormedness::check (document));

    for (int length = 0; length < complete; ++length)
        ASSERT_FALSE (XmlWellFormedness::check (document.substring (0, length))) << document.substring (0, length);
}
