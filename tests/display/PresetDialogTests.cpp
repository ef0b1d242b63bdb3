/*
 * Tests the preset dialogs: Save, overwrite confirmation, Rename, Delete and the Success notices,
 * from opening the dialog to the preset files and the Preset button's text that result. The
 * PresetDialogs fixture adds helpers that read the Preset button's label, save a user preset
 * directly through the processor with a chosen width, and, in widthStoredIn, read the width back
 * out of a preset file. Since the width parameter is what each test varies, a file's stored width
 * shows which state was written to it and whether a cancelled action left it untouched.
 */
#include "EditorOnDisplayFixture.h"

namespace id = ParameterIds;

namespace
{
    // The Preset button's label is its text, two spaces and the fixed character with code 0x25BE;
    // building it the same way lets whole labels be compared.
    juce::String withArrow (const juce::String& text) { return text + "  " + juce::String::charToString (0x25BE); }

    // Parses the preset file as XML and returns the value of the PARAM element whose id is the
    // width parameter, or -1 when the file does not parse or has no such element, so a missing
    // value never matches a real width.
    float widthStoredIn (const juce::File& presetFile)
    {
        const auto xml = juce::parseXML (presetFile);
        if (xml == nullptr)
            return -1.0f;

        for (auto* parameter : xml->getChildWithTagNameIterator ("PARAM"))
            if (parameter->getStringAttribute ("id") == id::width)
                return static_cast<float> (parameter->getDoubleAttribute ("value"));

        return -1.0f;
    }
}

class PresetDialogs : public EditorOnDisplay
{
protected:
    // Finds the menu bar's IconButton named "Preset" and returns its text; an empty string when no
    // such button is among the menu bar's children.
    juce::String presetButtonText()
    {
        for (auto* child : menuBar().getChildren())
            if (auto* button = dynamic_cast<IconButton*> (child); button != nullptr && button->getName() == "Preset")
                return button->getText();

        return {};
    }

    void clickSave() { click ("Save"); }

    // Sets the width first so the saved file holds a width that identifies this save.
    void saveAs (const juce::String& name, float width)
    {
        processor.setParameterValue (id::width, width);
        ASSERT_TRUE (processor.saveUserPreset (name));
    }
};

TEST_F (PresetDialogs, SavesUnderTheTrimmedNameWithANoticeThatClosesByItself)
{
    clickSave();
    ASSERT_EQ (juce::String ("Save Preset"), dialogTitle());
    EXPECT_EQ (juce::String ("Enter a name:"), dialogMessage());
    // With no user preset loaded the dialog proposes the name "MyPreset".
    EXPECT_EQ (juce::String ("MyPreset"), typedName());

    // Leading and trailing spaces are trimmed, so the file and the label read "Vocal Wide".
    typeName ("  Vocal Wide  ");
    // Taken before Return, so the measured time includes the whole life of the notice.
    const auto beforeSaving = juce::Time::getMillisecondCounter();
    pressKey (juce::KeyPress::returnKey);

    EXPECT_TRUE (presetFile ("Vocal Wide").existsAsFile());
    EXPECT_EQ (withArrow ("Vocal Wide"), presetButtonText());
    ASSERT_EQ (juce::String ("Success"), dialogTitle());
    EXPECT_EQ (juce::String ("Preset \"Vocal Wide\" has been saved."), dialogMessage());

    EXPECT_TRUE (deliverMessagesUntil ([] { return dialog() == nullptr; })) << "the notice closes by itself";
    // The millisecond counter is unsigned, so the difference and the 3000 it is compared with are
    // unsigned too.
    EXPECT_GE (juce::Time::getMillisecondCounter() - beforeSaving, 3000u) << "not before three seconds";
}

TEST_F (PresetDialogs, SavingOverAnExistingPresetAsksFirst)
{
    saveAs ("Drum Bus", 150.0f);
    processor.setParameterValue (id::width, 60.0f);

    // The current user preset is proposed; saving over it asks, and Cancel keeps the file.
    clickSave();
    // After saveAs, "Drum Bus" is the current user preset and so the proposed name.
    EXPECT_EQ (juce::String ("Drum Bus"), typedName());
    pressKey (juce::KeyPress::returnKey);
    ASSERT_EQ (juce::String ("Overwrite Preset?"), dialogTitle());
    EXPECT_EQ (juce::String ("A preset named \"Drum Bus\" already exists.\nDo you want to overwrite it?"), dialogMessage());
    press ("Cancel");
    EXPECT_EQ (nullptr, dialog());
    // Cancel must leave the file with its first width of 150, not the 60 set since.
    EXPECT_EQ (150.0f, widthStoredIn (presetFile ("Drum Bus")));

    // A name that reaches the same file only once sanitised asks too.
    clickSave();
    // A different case and a character removed by sanitising still map to the "Drum Bus" file, so
    // this counts as an overwrite too.
    typeName ("drum bus?");
    pressKey (juce::KeyPress::returnKey);
    ASSERT_EQ (juce::String ("Overwrite Preset?"), dialogTitle());
    press ("Cancel");

    clickSave();
    pressKey (juce::KeyPress::returnKey);
    press ("Overwrite");
    // Overwrite writes the current width of 60 into the existing file.
    EXPECT_EQ (60.0f, widthStoredIn (presetFile ("Drum Bus")));
    ASSERT_EQ (juce::String ("Success"), dialogTitle());
    EXPECT_EQ (juce::String ("Preset \"Drum Bus\" has been saved."), dialogMessage());
}

TEST_F (PresetDialogs, RenamingOntoAnExistingPresetReplacesItThroughABackup)
{
    saveAs ("A", 150.0f);
    saveAs ("B", 50.0f);

    // A rename that only changes the letter case does nothing.
    choosePresetMenuItems ({ "A", "Rename" });
    ASSERT_EQ (juce::String ("Rename Preset"), dialogTitle());
    EXPECT_EQ (juce::String ("A"), typedName());
    typeName ("a");
    // Renaming "A" to "a" only changes the case, so the dialog just closes and no confirmation
    // follows.
    pressKey (juce::KeyPress::returnKey);
    EXPECT_EQ (nullptr, dialog());
    EXPECT_EQ (juce::StringArray ({ "A", "B" }), processor.getUserPresetNames());

    choosePresetMenuItems ({ "A", "Rename" });
    // The spaces are trimmed, so the new name is "B", which already exists.
    typeName (" B ");
    pressKey (juce::KeyPress::returnKey);
    ASSERT_EQ (juce::String ("Overwrite Preset?"), dialogTitle());
    press ("Overwrite");

    EXPECT_EQ (juce::StringArray ({ "B" }), processor.getUserPresetNames()) << "no A and no backup left";
    // B now holds A's width of 150, so it is A's content that replaced B.
    EXPECT_EQ (150.0f, widthStoredIn (presetFile ("B")));
    ASSERT_EQ (juce::String ("Success"), dialogTitle());
    EXPECT_EQ (juce::String ("Preset \"A\" was renamed to \"B\"."), dialogMessage());
}

TEST_F (PresetDialogs, DeletingAsksAndThenNotifies)
{
    saveAs ("A", 150.0f);
    processor.loadFactoryPreset ("Wide 125");
    choosePresetMenuItems ({ "A", "Load" });
    // Loading A makes it the current preset, which the button shows.
    EXPECT_EQ (withArrow ("A"), presetButtonText());

    choosePresetMenuItems ({ "A", "Delete" });
    ASSERT_EQ (juce::String ("Delete Preset?"), dialogTitle());
    EXPECT_EQ (juce::String ("Are you sure you want to delete \"A\"?"), dialogMessage());
    press ("Cancel");
    EXPECT_TRUE (presetFile ("A").existsAsFile());

    choosePresetMenuItems ({ "A", "Delete" });
    press ("Delete");
    EXPECT_FALSE (presetFile ("A").exists());
    // Deleting the current preset puts the label back to "Presets".
    EXPECT_EQ (withArrow ("Presets"), presetButtonText());
    ASSERT_EQ (juce::String ("Success"), dialogTitle());
    EXPECT_EQ (juce::String ("Preset \"A\" has been deleted."), dialogMessage());
}

TEST_F (PresetDialogs, EscapeAndBlankNamesCloseEveryDialogWithNoAction)
{
    saveAs ("A", 150.0f);
    const auto before = presetFile ("A").loadFileAsString();

    // Each entry names the dialog title expected and how to reach that dialog; the last two save
    // first, so their dialog comes after an action has already happened.
    const std::pair<const char*, std::function<void()>> openers[] {
        { "Save Preset", [this] { clickSave(); } },
        { "Rename Preset", [this] { choosePresetMenuItems ({ "A", "Rename" }); } },
        { "Delete Preset?", [this] { choosePresetMenuItems ({ "A", "Delete" }); } },
        { "Overwrite Preset?", [this] { clickSave(); typeName ("A"); pressKey (juce::KeyPress::returnKey); } },
        { "Success", [this] { clickSave(); typeName ("Notice"); pressKey (juce::KeyPress::returnKey); } },
    };

    for (const auto& [title, open] : openers)
    {
        SCOPED_TRACE (title);
        open();
        ASSERT_EQ (juce::String (title), dialogTitle());

        // A notice comes after its action: what is there once a dialog is open must stay.
        const auto names = processor.getUserPresetNames();
        // Escape must close each dialog without running its action.
        pressKey (juce::KeyPress::escapeKey);
        EXPECT_EQ (nullptr, dialog());
        EXPECT_EQ (names, processor.getUserPresetNames());
        EXPECT_EQ (before, presetFile ("A").loadFileAsString());
    }

    // Only the two dialogs with a name field are tried with a name of spaces only, which trims to
    // blank.
    for (const auto& [title, open] : { openers[0], openers[1] })
    {
        SCOPED_TRACE (juce::String (title) + " with a blank name");
        const auto names = processor.getUserPresetNames();
        open();
        typeName ("   ");
        pressKey (juce::KeyPress::returnKey);
        EXPECT_EQ (nullptr, dialog());
        EXPECT_EQ (names, processor.getUserPresetNames());
    }
}
