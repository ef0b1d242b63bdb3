#include "MenuBarFixture.h"

namespace
{
    juce::File settingsFile (const ScopedTemporaryHome& home)
    {
        return home.getFolder().getChildFile (".config/KorvaneAudio/Tarvel/version_" TARVEL_VERSION "/Tarvel.settings");
    }

    juce::MemoryBlock bytesOf (const juce::String& text)
    {
        return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
    }

    void writeSettings (const ScopedTemporaryHome& home, const juce::MemoryBlock& content)
    {
        const auto file = settingsFile (home);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithData (content.getData(), content.getSize()));
    }

    juce::String settingsXml (const juce::String& autoSave, const juce::String& scale)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n"
               "  <VALUE name=\"guiScaleAutoSaveEnabled\" val=\"" + autoSave + "\"/>\n"
               "  <VALUE name=\"defaultGuiScalePreset\" val=\"" + scale + "\"/>\n</PROPERTIES>\n";
    }

    /** The file's values as the framework's properties-file reader sees them. */
    juce::StringPairArray readBack (const ScopedTemporaryHome& home)
    {
        juce::StringPairArray values;
        if (const auto xml = juce::parseXML (settingsFile (home)))
        {
            EXPECT_EQ (juce::String ("PROPERTIES"), xml->getTagName());
            for (auto* value : xml->getChildWithTagNameIterator ("VALUE"))
                values.set (value->getStringAttribute ("name"), value->getStringAttribute ("val"));
        }
        return values;
    }

    int makeDefault() { return MenuBar::makeDefaultItemId; }
    int size (int index) { return MenuBar::firstDisplaySizeItemId + index; }
}

class DisplaySizeSettings : public MenuBarFixture
{
protected:
    DisplaySizeSettings() { menuBar.setProductConfig (ProductConfig()); }

    bool isMakeDefaultTicked() { return describeMenu (menuBar.createSettingsMenu()).contains ("920007 Make Default (ticked)"); }
};

TEST (GuiSettingsStrings, NormalisingKeepsOnlyTheFiveSizes)
{
    struct Case { const char* stored; const char* read; };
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
    EXPECT_EQ (expected, describeMenu (menuBar.createSettingsMenu()));

    menuBar.handleSettingsMenuResult (size (3));
    EXPECT_EQ (MenuBar::GuiScalePreset::percent125, menuBar.getCurrentGuiScalePreset());
    EXPECT_TRUE (describeMenu (menuBar.createSettingsMenu()).contains ("920004 125% (ticked)"));
    EXPECT_FALSE (settingsFile (home).exists());
    EXPECT_FALSE (settingsFile (home).getParentDirectory().exists());
}

TEST_F (DisplaySizeSettings, MakeDefaultStoresTheSizeInForceAndEverySizeChosenWhileTicked)
{
    menuBar.handleSettingsMenuResult (size (3));
    menuBar.handleSettingsMenuResult (makeDefault());
    EXPECT_TRUE (isMakeDefaultTicked());
    EXPECT_EQ (juce::String ("1"), readBack (home)["guiScaleAutoSaveEnabled"]);
    EXPECT_EQ (juce::String ("125"), readBack (home)["defaultGuiScalePreset"]);

    menuBar.handleSettingsMenuResult (size (1));
    EXPECT_EQ (juce::String ("75"), readBack (home)["defaultGuiScalePreset"]);

    menuBar.handleSettingsMenuResult (makeDefault());
    EXPECT_FALSE (isMakeDefaultTicked());
    EXPECT_EQ (juce::String ("0"), readBack (home)["guiScaleAutoSaveEnabled"]);
    EXPECT_EQ (juce::String ("75"), readBack (home)["defaultGuiScalePreset"]);

    // Sizes chosen now no longer change the default, which later menu bars still open at.
    menuBar.handleSettingsMenuResult (size (4));
    EXPECT_EQ (juce::String ("75"), readBack (home)["defaultGuiScalePreset"]);

    MenuBar later;
    later.setProductConfig (ProductConfig());
    EXPECT_EQ (MenuBar::GuiScalePreset::percent75, later.getCurrentGuiScalePreset());
    EXPECT_EQ (MenuBar::GuiScalePreset::percent75, later.readDefaultGuiScalePreset());
}

TEST_F (DisplaySizeSettings, StoredValuesAreReadAsTheyWereMeant)
{
    struct Case { const char* autoSave; const char* scale; bool autoSaveRead; MenuBar::GuiScalePreset presetRead; };
    const Case cases[] {
        { "1", "150", true, MenuBar::GuiScalePreset::percent150 },
        { "0", "150", false, MenuBar::GuiScalePreset::percent150 },   // the default applies without auto-save
        { "2", " 50 ", true, MenuBar::GuiScalePreset::percent50 },
        { "true", "125%", false, MenuBar::GuiScalePreset::percent100 },
        { "yes", "fullscreen", false, MenuBar::GuiScalePreset::percent100 },
        { "", "200", false, MenuBar::GuiScalePreset::percent100 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.autoSave) + " / " + c.scale);
        writeSettings (home, bytesOf (settingsXml (c.autoSave, c.scale)));

        MenuBar opened;
        opened.setProductConfig (ProductConfig());
        EXPECT_EQ (c.presetRead, opened.getCurrentGuiScalePreset());
        EXPECT_EQ (c.autoSaveRead, describeMenu (opened.createSettingsMenu()).contains ("920007 Make Default (ticked)"));
    }
}

namespace
{
    /** Files the settings must read as the defaults: broken ones, and ones the framework's
        reader would take (another file's text, its binary form) or never finish. */
    std::vector<juce::MemoryBlock> damagedSettingsFiles()
    {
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
        ASSERT_TRUE (settingsFile (home).getSiblingFile ("size.dtd").replaceWithText ("<!ENTITY size \"150\">"));

        {
            MenuBar opened;
            opened.setProductConfig (ProductConfig());
            EXPECT_EQ (MenuBar::GuiScalePreset::percent100, opened.getCurrentGuiScalePreset());
            EXPECT_FALSE (describeMenu (opened.createSettingsMenu()).contains ("920007 Make Default (ticked)"));
            opened.handleSettingsMenuResult (size (0));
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
            MenuBar opened;
            opened.setProductConfig (ProductConfig());
            opened.handleSettingsMenuResult (size (3));
            opened.handleSettingsMenuResult (makeDefault());
            EXPECT_TRUE (describeMenu (opened.createSettingsMenu()).contains ("920007 Make Default (ticked)"));
        }

        EXPECT_EQ (juce::String ("1"), readBack (home)["guiScaleAutoSaveEnabled"]);
        EXPECT_EQ (juce::String ("125"), readBack (home)["defaultGuiScalePreset"]);

        MenuBar later;
        later.setProductConfig (ProductConfig());
        EXPECT_EQ (MenuBar::GuiScalePreset::percent125, later.getCurrentGuiScalePreset());
    }
}

TEST_F (DisplaySizeSettings, WithoutAPerUserFolderSizesStillWorkAndMakeDefaultStaysOff)
{
    ScopedTemporaryHome::setHome ("relative/home");
    MenuBar opened;
    opened.setProductConfig (ProductConfig());

    opened.handleSettingsMenuResult (makeDefault());
    EXPECT_FALSE (describeMenu (opened.createSettingsMenu()).contains ("920007 Make Default (ticked)"));

    opened.handleSettingsMenuResult (size (4));
    EXPECT_EQ (MenuBar::GuiScalePreset::percent150, opened.getCurrentGuiScalePreset());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("relative").exists());
}
