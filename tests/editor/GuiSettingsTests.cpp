/*
 * Tests the Settings menu's display sizes and its Make Default toggle against the per-user
 * settings file. OpenedMenu builds a SettingsMenu on the product's settings, turns its menu into
 * text lines through describeMenu and drives it with handleResult, as a menu bar would; readBack
 * then reads the file the way a properties file is read. Each test runs in its own temporary home,
 * so a file exists only when the test wrote it or the menu did. Cases cover missing, valid, odd
 * and damaged files, and the rule that the file is written only while Make Default is on.
 */
#include "MenuDescription.h"
#include "ScopedTemporaryHome.h"
#include "editor/SettingsMenu.h"

#include <gtest/gtest.h>

namespace
{
    juce::File settingsFile (const ScopedTemporaryHome& home)
    {
        // The string literals around TARVEL_VERSION are joined at compile time, so the path holds
        // the build's version.
        return home.getUserDataFolder().getChildFile ("KorvaneAudio/Tarvel/version_" TARVEL_VERSION "/Tarvel.settings");
    }

    juce::MemoryBlock bytesOf (const juce::String& text)
    {
        // Takes the UTF-8 bytes without a terminating zero, so files hold exactly the text given.
        return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
    }

    void writeSettings (const ScopedTemporaryHome& home, const juce::MemoryBlock& content)
    {
        const auto file = settingsFile (home);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        // Writes the bytes as they are, so damaged content reaches the menu unchanged.
        ASSERT_TRUE (file.replaceWithData (content.getData(), content.getSize()));
    }

    juce::String settingsXml (const juce::String& autoSave, const juce::String& scale)
    {
        // A properties file with the two values the menu reads, each passed in as raw text so odd
        // values can be stored.
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
               "  <VALUE name=\"guiScaleAutoSaveEnabled\" val=\"" + autoSave + "\"/>\n"
               "  <VALUE name=\"defaultGuiScalePreset\" val=\"" + scale + "\"/>\n</PROPERTIES>\n";
    }

    /** The file's values as the framework's properties-file reader sees them. */
    juce::StringPairArray readBack (const ScopedTemporaryHome& home)
    {
        // Stays empty when the file is missing or does not parse, and a missing key then reads as
        // an empty string.
        juce::StringPairArray values;
        if (const auto xml = juce::parseXML (settingsFile (home)))
        {
            EXPECT_EQ (juce::String ("PROPERTIES"), xml->getTagName());
            for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
                values.set (value->getStringAttribute ("name"), value->getStringAttribute ("val"));
        }
        return values;
    }

    int makeDefault() { return SettingsMenu::makeDefaultItemId; }
    // The expected menu lines pair size (0) to size (4) with the ids 920001 to 920005, for 50 % to
    // 150 %.
    int size (int index) { return SettingsMenu::firstDisplaySizeItemId + index; }

    /** A settings menu on this product's settings file, as a menu bar opens it. */
    struct OpenedMenu : SettingsMenu
    {
        OpenedMenu() { setProductConfig (ProductConfig()); }

        // The menu is created with no parent and listed as one line per item, header or separator.
        juce::StringArray describe() { return describeMenu (create (nullptr)); }
        // Matches the whole line, so an unticked Make Default reads as false.
        bool isMakeDefaultTicked() { return describe().contains ("920007 Make Default (ticked)"); }
    };
}

class DisplaySizeSettings : public ::testing::Test
{
protected:
    ScopedTemporaryHome home;
    OpenedMenu menu;
};

TEST (GuiSettingsStrings, NormalisingKeepsOnlyTheFiveSizes)
{
    struct Case { const char* stored; const char* read; };
    // Only the five sizes, after trimming spaces, are kept; any other text, the empty one
    // included, reads as "100".
    const Case cases[] {
        { "50", "50" }, { "75", "75" }, { "100", "100" }, { "125", "125" }, { "150", "150" },
        { " 125 ", "125" }, { "200", "100" }, { "125%", "100" }, { "fullscreen", "100" }, { "", "100" }, { "abc", "100" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (juce::String (c.read), GuiSettings::normaliseScaleString (c.stored)) << "'" << c.stored << "'";
}

TEST_F (DisplaySizeSettings, WithoutAFileTheMenuShowsTheDefaultsAndChoosingASizeWritesNothing)
{
    const juce::StringArray expected { "header Display Size", "920001 50%", "920002 75%", "920003 100% (ticked)",
                                       "920004 125%", "920005 150%", "separator", "920007 Make Default" };
    EXPECT_EQ (expected, menu.describe());

    // size (3) is 125 %.
    menu.handleResult (size (3));
    EXPECT_EQ (SettingsMenu::GuiScalePreset::percent125, menu.getCurrentGuiScalePreset());
    EXPECT_TRUE (menu.describe().contains ("920004 125% (ticked)"));
    // With Make Default off, choosing a size must not create the file or even its folder.
    EXPECT_FALSE (settingsFile (home).exists());
    EXPECT_FALSE (settingsFile (home).getParentDirectory().exists());
}

TEST_F (DisplaySizeSettings, EachResultDoesWhatItsItemSaysAndNoOtherResultDoesAnything)
{
    using Outcome = SettingsMenu::Outcome;
    using Preset = SettingsMenu::GuiScalePreset;

    // In turn, on one menu.
    struct Step
    {
        int result;
        Outcome outcome;
        Preset current;
        bool makeDefaultTicked;
    };
    // The steps run in order on the same menu, so each starts from the state the last one left.
    const Step steps[] {
        { 0, Outcome::none, Preset::percent100, false },   // closed without a choice
        { size (-1), Outcome::none, Preset::percent100, false },
        { size (5), Outcome::none, Preset::percent100, false },   // between the sizes and the toggle
        { makeDefault() + 1, Outcome::none, Preset::percent100, false },
        { size (0), Outcome::displaySizeChosen, Preset::percent50, false },
        { size (4), Outcome::displaySizeChosen, Preset::percent150, false },
        { makeDefault(), Outcome::makeDefaultToggled, Preset::percent150, true },
        { size (1), Outcome::displaySizeChosen, Preset::percent75, true },
        { makeDefault(), Outcome::makeDefaultToggled, Preset::percent75, false },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.result);
        EXPECT_EQ (step.outcome, menu.handleResult (step.result));
        EXPECT_EQ (step.current, menu.getCurrentGuiScalePreset());
        EXPECT_EQ (step.makeDefaultTicked, menu.isMakeDefaultTicked());
    }
}

TEST_F (DisplaySizeSettings, MakeDefaultStoresTheSizeInForceAndEverySizeChosenWhileTicked)
{
    menu.handleResult (size (3));
    // Turning Make Default on writes the size in force at once, here 125.
    menu.handleResult (makeDefault());
    EXPECT_TRUE (menu.isMakeDefaultTicked());
    EXPECT_EQ (juce::String ("1"), readBack (home)["guiScaleAutoSaveEnabled"]);
    EXPECT_EQ (juce::String ("125"), readBack (home)["defaultGuiScalePreset"]);

    menu.handleResult (size (1));
    EXPECT_EQ (juce::String ("75"), readBack (home)["defaultGuiScalePreset"]);

    // Turning it off writes "0" for auto-save but keeps the last stored size.
    menu.handleResult (makeDefault());
    EXPECT_FALSE (menu.isMakeDefaultTicked());
    EXPECT_EQ (juce::String ("0"), readBack (home)["guiScaleAutoSaveEnabled"]);
    EXPECT_EQ (juce::String ("75"), readBack (home)["defaultGuiScalePreset"]);

    // Sizes chosen now no longer change the default, which later menu bars still open at.
    menu.handleResult (size (4));
    EXPECT_EQ (juce::String ("75"), readBack (home)["defaultGuiScalePreset"]);

    // A new menu reads the default from the file, so it opens at 75 % even though this menu last
    // chose 150 %.
    OpenedMenu later;
    EXPECT_EQ (SettingsMenu::GuiScalePreset::percent75, later.getCurrentGuiScalePreset());
    EXPECT_EQ (SettingsMenu::GuiScalePreset::percent75, later.readDefaultGuiScalePreset());
}

TEST_F (DisplaySizeSettings, StoredValuesAreReadAsTheyWereMeant)
{
    struct Case
    {
        const char* autoSave;
        const char* scale;
        bool autoSaveRead;
        SettingsMenu::GuiScalePreset presetRead;
    };
    // Auto-save reads as on for any integer other than 0, but "true", "yes" and an empty value
    // read as off; scale values go through the same normalising as above.
    const Case cases[] {
        { "1", "150", true, SettingsMenu::GuiScalePreset::percent150 },
        { "0", "150", false, SettingsMenu::GuiScalePreset::percent150 },   // the default applies without auto-save
        { "2", " 50 ", true, SettingsMenu::GuiScalePreset::percent50 },
        { "true", "125%", false, SettingsMenu::GuiScalePreset::percent100 },
        { "yes", "fullscreen", false, SettingsMenu::GuiScalePreset::percent100 },
        { "", "200", false, SettingsMenu::GuiScalePreset::percent100 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.autoSave) + " / " + c.scale);
        // Each case writes the file again before a new menu reads it.
        writeSettings (home, bytesOf (settingsXml (c.autoSave, c.scale)));

        OpenedMenu opened;
        EXPECT_EQ (c.presetRead, opened.getCurrentGuiScalePreset());
        EXPECT_EQ (c.autoSaveRead, opened.isMakeDefaultTicked());
    }
}

namespace
{
    /** Files the settings must read as the defaults: broken ones, and ones the framework's
        reader would take (another file's text, its binary form) or never finish. */
    std::vector<juce::MemoryBlock> damagedSettingsFiles()
    {
        // A binary properties stream holding one value of 150, which must still read as the
        // default.
        juce::MemoryOutputStream binary;
        binary.write ("PROP", 4);
        binary.writeInt (1);
        binary.writeString ("defaultGuiScalePreset");
        binary.writeString ("150");

        return { bytesOf ("not xml at all"),
                 bytesOf ("<PROPERTIES><VALUE name="),
                 bytesOf ("PROP\x01\x02garbage"),
                 bytesOf ("<PROPERTIES><?note?>text</PROPERTIES>"),
                 bytesOf ("<!DOCTYPE PROPERTIES SYSTEM \"size.dtd\">"
                          "<PROPERTIES><VALUE name=\"defaultGuiScalePreset\" val=\"&size;\"/></PROPERTIES>"),
                 binary.getMemoryBlock() };
    }
}

TEST_F (DisplaySizeSettings, ADamagedFileReadsAsTheDefaultsAndIsLeftAlone)
{
    for (const auto& content : damagedSettingsFiles())
    {
        SCOPED_TRACE (content.toString());
        writeSettings (home, content);
        // An external entity file beside the settings supplies 150, so a reader that resolved it
        // would read 150 instead of the default.
        ASSERT_TRUE (settingsFile (home).getSiblingFile ("size.dtd").replaceWithText ("<!ENTITY size \"150\">"));

        {
            OpenedMenu opened;
            EXPECT_EQ (SettingsMenu::GuiScalePreset::percent100, opened.getCurrentGuiScalePreset());
            EXPECT_FALSE (opened.isMakeDefaultTicked());
            // Choosing a size with Make Default off must still write nothing, so the damaged bytes
            // stay as they were.
            opened.handleResult (size (0));
        }

        juce::MemoryBlock after;
        ASSERT_TRUE (settingsFile (home).loadFileAsData (after));
        EXPECT_EQ (content, after);
    }
}

TEST_F (DisplaySizeSettings, ADamagedFileGivesWayToTheFirstValueStored)
{
    for (const auto& content : damagedSettingsFiles())
    {
        SCOPED_TRACE (content.toString());
        writeSettings (home, content);

        {
            OpenedMenu opened;
            opened.handleResult (size (3));
            // Turning Make Default on stores the size of 125 in force over the damaged file.
            opened.handleResult (makeDefault());
            EXPECT_TRUE (opened.isMakeDefaultTicked());
        }

        EXPECT_EQ (juce::String ("1"), readBack (home)["guiScaleAutoSaveEnabled"]);
        EXPECT_EQ (juce::String ("125"), readBack (home)["defaultGuiScalePreset"]);

        OpenedMenu later;
        // The replaced file now reads normally in a new menu.
        EXPECT_EQ (SettingsMenu::GuiScalePreset::percent125, later.getCurrentGuiScalePreset());
    }
}

#if ! JUCE_WINDOWS
TEST_F (DisplaySizeSettings, WithoutAPerUserFolderSizesStillWorkAndMakeDefaultStaysOff)
{
    // A relative path cannot serve as the per-user folder, so settings have no file at all.
    ScopedTemporaryHome::setHome ("relative/home");
    OpenedMenu opened;

    opened.handleResult (makeDefault());
    EXPECT_FALSE (opened.isMakeDefaultTicked());

    opened.handleResult (size (4));
    EXPECT_EQ (SettingsMenu::GuiScalePreset::percent150, opened.getCurrentGuiScalePreset());
    // Nothing may be created relative to the working directory either.
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("relative").exists());
}
#endif
