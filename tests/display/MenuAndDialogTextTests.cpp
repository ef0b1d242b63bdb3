// The menus' and dialogs' text in whichever typeface the framework picked: CTest runs this
// suite once for each font set.

#include "DrawnText.h"
#include "EditorOnDisplayFixture.h"

class TextInMenusAndDialogs : public EditorOnDisplay
{
protected:
    const juce::String longName { "Drum Bus Room Mics Parallel Crush Wide" };

    /** Paints a menu or dialog as the screen shows it and keeps what its text looks like. */
    void look (juce::Component& window)
    {
        juce::Image image (juce::Image::ARGB, juce::jmax (1, window.getWidth()), juce::jmax (1, window.getHeight()), true,
                           juce::SoftwareImageType());
        DrawnText drawn (image);
        drawn.paint (window);

        withoutGlyphs.addArray (drawn.charactersWithoutGlyphs());
        cutOrSqueezed.addArray (drawn.cutTexts());
        cutOrSqueezed.addArray (drawn.squeezedTexts());
        characters += drawn.characters();
    }

    /** Opens a menu of the menu bar and looks at it the moment its item shows, before a screen
        with no window manager can close it again; the item, or nullptr. */
    juce::Component* lookAtMenu (const juce::String& buttonName, const juce::String& itemText)
    {
        juce::Component* item = nullptr;
        const auto shows = [this, &item, &itemText] {
            auto* menu = juce::Component::getCurrentlyModalComponent();
            item = findMenuItem (menu, itemText);
            if (item != nullptr)
                look (*menu);
            return item != nullptr;
        };

        return openMenu (buttonName, shows) ? item : nullptr;
    }

    /** Every text looked at so far was drawn whole, in glyphs of the typeface, and these were among them. */
    void expectEveryTextWhole (const juce::StringArray& textsShown) const
    {
        EXPECT_EQ (juce::String(), withoutGlyphs.joinIntoString ("; "));
        EXPECT_EQ (juce::String(), cutOrSqueezed.joinIntoString ("; "));

        for (const auto& text : textsShown)
            EXPECT_TRUE (characters.contains (text.removeCharacters (" "))) << text << " is not drawn";
    }

private:
    juce::StringArray withoutGlyphs, cutOrSqueezed;
    juce::String characters;
};

TEST_F (TextInMenusAndDialogs, EveryMenuItemShowsWholeInGlyphsOfTheTypeface)
{
    ASSERT_TRUE (processor.saveUserPreset ("Piano Room"));
    ASSERT_TRUE (processor.saveUserPreset (longName));
    processor.loadFactoryPreset ("Mono Bass 180");   // ticked, so drawn in bold

    auto* presetItem = lookAtMenu ("Preset", longName);
    ASSERT_NE (nullptr, presetItem) << "the preset menu never showed";

    // Pressing a user preset opens its own menu at once.
    presetItem->getAccessibilityHandler()->getActions().invoke (juce::AccessibilityActionType::press);
    auto* presetActions = juce::Component::getCurrentlyModalComponent();
    ASSERT_NE (nullptr, findMenuItem (presetActions, "Rename"));
    look (*presetActions);
    closeEveryDialog();

    ASSERT_NE (nullptr, lookAtMenu ("Settings", "Make Default")) << "the settings menu never showed";
    closeEveryDialog();

    expectEveryTextWhole ({ "FACTORY PRESETS", "Mono Bass 180", "USER PRESETS", "Piano Room", longName, "Load", "Rename",
                            "Delete", "DISPLAY SIZE", "150%", "Make Default" });
}

TEST_F (TextInMenusAndDialogs, EveryDialogShowsWholeInGlyphsOfTheTypeface)
{
    click ("Save");
    ASSERT_EQ (juce::String ("Save Preset"), dialogTitle());
    typeName (longName);
    look (*dialog());

    pressKey (juce::KeyPress::returnKey);
    ASSERT_EQ (juce::String ("Success"), dialogTitle());
    look (*dialog());
    press ("OK");

    click ("Save");
    pressKey (juce::KeyPress::returnKey);
    ASSERT_EQ (juce::String ("Overwrite Preset?"), dialogTitle());
    look (*dialog());
    press ("Cancel");

    choosePresetMenuItems ({ longName, "Rename" });
    ASSERT_EQ (juce::String ("Rename Preset"), dialogTitle());
    look (*dialog());
    press ("Cancel");

    choosePresetMenuItems ({ longName, "Delete" });
    ASSERT_EQ (juce::String ("Delete Preset?"), dialogTitle());
    look (*dialog());
    press ("Delete");
    ASSERT_EQ (juce::String ("Success"), dialogTitle());
    look (*dialog());

    expectEveryTextWhole ({ "Save Preset", "Enter a name:", "has been saved.", "Overwrite Preset?", "already exists.",
                            "Do you want to overwrite it?", "Rename Preset", "Enter a new name:", "Delete Preset?",
                            "Are you sure you want to delete", "has been deleted.", longName, "Cancel", "OK" });
}
