// Tarvel in a real DAW: Debian's Ardour 7, headless (ardour7-lua on its "None (Dummy)" audio
// backend), in a home folder of the test's own. tarvel-session.lua builds and measures the
// session; these tests run it and judge what it heard.

#include "CommandRun.h"
#include "presets/FactoryPreset.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
    const juce::File ardourScripts { TARVEL_ARDOUR_TEST_SCRIPTS };

    /** The "RESULT name value" lines a session script printed. */
    std::map<juce::String, juce::String> resultsOf (const CommandResult& run)
    {
        std::map<juce::String, juce::String> results;

        for (const auto& line : juce::StringArray::fromLines (run.output))
        {
            const auto keyAndValue = line.fromFirstOccurrenceOf ("RESULT ", false, false);

            if (line.startsWith ("RESULT "))
                results[keyAndValue.upToFirstOccurrenceOf (" ", false, false)] = keyAndValue.fromFirstOccurrenceOf (" ", false, false);
        }

        return results;
    }

    juce::String textOf (const std::map<juce::String, juce::String>& results, const juce::String& key)
    {
        const auto found = results.find (key);
        return found != results.end() ? found->second : juce::String ("(not reported)");
    }

    double numberOf (const std::map<juce::String, juce::String>& results, const juce::String& key)
    {
        const auto text = textOf (results, key);
        return text.containsAnyOf ("0123456789") ? text.getDoubleValue() : -1.0;
    }

    /** The plug-in's state XML inside the bytes of a state chunk a host saved. */
    std::unique_ptr<juce::XmlElement> stateXmlIn (const juce::MemoryBlock& bytes)
    {
        const std::string text (static_cast<const char*> (bytes.getData()), bytes.getSize());
        const auto start = text.find ("<?xml");
        const auto end = text.find ("</PARAMETERS>");
        return start == std::string::npos || end == std::string::npos || end < start
                   ? nullptr
                   : juce::parseXML (juce::String (text.substr (start, end + 13 - start)));
    }

    /** The plug-in's settings as Ardour saved them: for LV2 in a state folder of the session
        (JUCE's text form of the chunk), for VST3 inside the session file (standard base 64). */
    std::unique_ptr<juce::XmlElement> savedState (const juce::File& session, bool vst3)
    {
        juce::MemoryBlock chunk;

        if (vst3)
        {
            const auto text = session.getChildFile ("tarvel-test.ardour").loadFileAsString()
                                  .fromFirstOccurrenceOf ("<chunk>", false, false).upToFirstOccurrenceOf ("</chunk>", false, false);
            juce::MemoryOutputStream decoded (chunk, false);
            return juce::Base64::convertFromBase64 (decoded, text) ? stateXmlIn (chunk) : nullptr;
        }

        for (const auto& entry : juce::RangedDirectoryIterator (session.getChildFile ("plugins"), true, "state.ttl"))
        {
            const auto text = entry.getFile().loadFileAsString().fromFirstOccurrenceOf (":StateString>", false, false)
                                   .fromFirstOccurrenceOf ("\"", false, false).upToFirstOccurrenceOf ("\"", false, false);

            if (chunk.fromBase64Encoding (text))
                return stateXmlIn (chunk);
        }

        return nullptr;
    }

    double parameterValueIn (const juce::XmlElement& chunk, const char* id)
    {
        for (const auto* parameter : chunk.getChildWithTagNameIterator ("PARAM"))
            if (parameter->getStringAttribute ("id") == id)
                return parameter->getDoubleAttribute ("value");

        return -1.0;
    }
}

class ArdourSessionTest : public ::testing::TestWithParam<const char*>
{
protected:
    juce::TemporaryFile homeName;
    juce::File home;
    juce::File session;

    void SetUp() override
    {
        home = homeName.getFile();
        session = home.getChildFile ("session");
        ASSERT_TRUE (home.getChildFile (".config/ardour7/scripts").createDirectory());

        // Ardour finds Lua DSP processors among the scripts in its configuration folder.
        for (const auto* script : { "tarvel-test-source.lua", "tarvel-test-meter.lua" })
            ASSERT_TRUE (ardourScripts.getChildFile (script).copyFileTo (home.getChildFile (".config/ardour7/scripts").getChildFile (script)));

        if (isVst3())
        {
            const auto bundle = home.getChildFile (".vst3/Tarvel.vst3");
            ASSERT_TRUE (bundle.getParentDirectory().createDirectory());
            ASSERT_TRUE (juce::File (TARVEL_TEST_BUNDLE).createSymbolicLink (bundle, true));

            // Ardour only lists VST3 plug-ins that its scanner has described in its cache (in the
            // user's cache folder, keyed by the bundle's full path). The scanner is a program of
            // Ardour's own that finds its libraries through the path ardour7-lua's launcher sets.
            const auto scan = runCommand ({ "/usr/bin/env", "HOME=" + home.getFullPathName(), "LD_LIBRARY_PATH=/usr/lib/ardour7",
                                            "/usr/lib/ardour7/ardour-vst3-scanner", "-q", bundle.getFullPathName() }, 60000);
            ASSERT_EQ (0, scan.exitCode) << scan.output;
        }
    }

    void TearDown() override { home.deleteRecursively(); }

    bool isVst3() const { return juce::String (GetParam()) == "VST3"; }

    std::map<juce::String, juce::String> runSession (const char* mode)
    {
        // LV2_PATH holds only this build's bundle, so that no installed copy stands in for it.
        const auto run = runCommand ({ "/usr/bin/env", "HOME=" + home.getFullPathName(),
                                       "LV2_PATH=" + juce::File (TARVEL_TEST_LV2_BUNDLE).getParentDirectory().getFullPathName(),
                                       "ardour7-lua", ardourScripts.getChildFile ("tarvel-session.lua").getFullPathName(),
                                       mode, GetParam(), session.getFullPathName(), "tarvel-test" },
                                     60000);
        EXPECT_EQ (0, run.exitCode) << run.output;
        auto results = resultsOf (run);

        if (results.empty())
            ADD_FAILURE() << run.output;

        return results;
    }
};

TEST_P (ArdourSessionTest, ProcessesHearsAHostChangeAndReopensWithTheSameSettingsAndSound)
{
    const auto created = runSession ("create");
    ASSERT_EQ (juce::String ("true"), textOf (created, "inserted"));

    // The test source's channels differ; at Width 0 Tarvel makes them equal, with sound still there.
    EXPECT_GT (numberOf (created, "default"), 0.5);
    EXPECT_GT (numberOf (created, "width-0-signal"), 0.01);
    EXPECT_EQ (0.0, numberOf (created, "width-0"));

    const auto halfWidth = numberOf (created, "width-50");
    EXPECT_GT (halfWidth, 0.2 * numberOf (created, "default"));
    EXPECT_LT (halfWidth, 0.8 * numberOf (created, "default"));
    ASSERT_EQ (juce::String ("true"), textOf (created, "saved"));

    if (! isVst3())
    {
        // Ardour's preset menu: the factory presets and Default; choosing Mono Check is heard.
        auto expected = FactoryPreset::getNames();
        expected.add ("Default");
        auto listed = juce::StringArray::fromTokens (textOf (created, "presets"), ",", "");
        expected.sort (false);
        listed.sort (false);
        EXPECT_EQ (expected, listed);
        EXPECT_EQ (juce::String ("true"), textOf (created, "loaded-mono-check"));
        EXPECT_GT (numberOf (created, "mono-check-signal"), 0.01);
        EXPECT_EQ (0.0, numberOf (created, "mono-check"));
    }

    const auto saved = savedState (session, isVst3());
    ASSERT_NE (nullptr, saved);
    EXPECT_EQ (50.0, parameterValueIn (*saved, "width"));

    const auto reopened = runSession ("reopen");
    ASSERT_EQ (juce::String ("true"), textOf (reopened, "loaded"));
    EXPECT_GT (numberOf (reopened, "reopened-signal"), 0.01);
    // The tones' energy over 0.2 s depends a little on where the window falls.
    EXPECT_NEAR (halfWidth, numberOf (reopened, "reopened"), 0.05 * halfWidth);

    if (isVst3())
        EXPECT_EQ (0.25, numberOf (reopened, "width-after-reopen"));
}

INSTANTIATE_TEST_SUITE_P (Formats, ArdourSessionTest, ::testing::Values ("LV2", "VST3"));
