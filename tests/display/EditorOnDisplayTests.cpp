/*
 * Checks the plugin editor on a real 1920 x 1080 desktop: its opening size and layout, what
 * closing it does to open menus and dialogs, where dialogs are placed and how they are drawn, and
 * how the Settings menu's display sizes resize it. Every test works through the EditorOnDisplay
 * fixture's helpers (click, openMenu, chooseMenuItems, dialog, deliverMessagesUntil) on its
 * `editor`, and reads the results back from `processor`. Sizes are exact pixels, so the screen is
 * a precondition of every layout number here.
 */
#include "EditorOnDisplayFixture.h"

#include "editor/DialogLookAndFeel.h"

namespace id = ParameterIds;

TEST_F (EditorOnDisplay, OpensAtTheSizeComputedForItsDisplay)
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (nullptr, display);
    // The expected pixel sizes below hold only for this work area, so a different screen stops the
    // test here and does not report wrong sizes.
    ASSERT_EQ (juce::Rectangle<int> (0, 0, 1920, 1080), display->userArea) << "run on a 1920 x 1080 screen";

    EXPECT_EQ (949, editor->getWidth());
    EXPECT_EQ (778, editor->getHeight());
    // The menu bar takes 9 % of the height: 778 x 0.09 = 70.02, which rounds to 70, and the panel
    // gets the other 708 pixels.
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 949, 70), menuBar().getBounds());
    EXPECT_EQ (juce::Rectangle<int> (0, 70, 949, 708), editor->getPanel().getBounds());
    EXPECT_TRUE (editor->isShowing());
}

TEST_F (EditorOnDisplay, ClosingTheEditorWithAMenuOpenDismissesItAndIgnoresIt)
{
    // Each pass opens a different menu of the menu bar, so closing is checked for both of them.
    for (const auto* buttonName : { "Preset", "Settings" })
    {
        SCOPED_TRACE (buttonName);
        processor.setParameterValue (id::width, 70.0f);

        ASSERT_TRUE (openMenu (buttonName, [] { return numModalComponents() == 1; })) << "the menu should be open";

        // Destroying the editor while its menu is the one modal component must dismiss the menu
        // without running any item.
        editor.reset();
        EXPECT_TRUE (deliverMessagesUntil ([] { return numModalComponents() == 0; })) << "the menu should be gone";
        // Neither the parameter set before opening nor the preset display name may be changed by
        // the dismissed menu.
        EXPECT_EQ (70.0f, processor.getParameterValue (id::width));
        EXPECT_EQ (juce::String ("Presets *"), processor.getCurrentPresetDisplayName());

        // Reopens the editor so the next pass, and the fixture after the loop, have one again.
        openEditor();
    }
}

TEST_F (EditorOnDisplay, ClosingTheEditorWithADialogOpenClosesItAndIgnoresItsResult)
{
    // The first Save with Return saves under the proposed name and leaves a "Success" notice open.
    click ("Save");
    pressKey (juce::KeyPress::returnKey);
    ASSERT_EQ (juce::String ("Success"), dialogTitle());
    // SafePointers turn null once their window is deleted, which is how the test sees that both
    // dialogs are gone after the editor is.
    const juce::Component::SafePointer<juce::AlertWindow> notice (dialog());

    // A second Save while the notice is still up stacks a Save Preset dialog on top of it, so two
    // dialogs are open when the editor closes.
    click ("Save");
    ASSERT_EQ (juce::String ("Save Preset"), dialogTitle()) << "over the notice";
    typeName ("Never Saved");
    const juce::Component::SafePointer<juce::AlertWindow> saveDialog (dialog());
    ASSERT_NE (saveDialog.getComponent(), notice.getComponent());

    editor.reset();
    EXPECT_TRUE (deliverMessagesUntil ([] { return numModalComponents() == 0; }));

    EXPECT_EQ (nullptr, saveDialog.getComponent());
    EXPECT_EQ (nullptr, notice.getComponent());
    // The typed name was never confirmed, so the dialog's result must be dropped rather than
    // saved.
    EXPECT_FALSE (presetFile ("Never Saved").exists());
}

TEST_F (EditorOnDisplay, DialogsOpenOverTheEditorAndCentredOnIt)
{
    click ("Save");
    ASSERT_EQ (juce::String ("Save Preset"), dialogTitle());

    const auto shown = dialog()->getScreenBounds();
    const auto editorBounds = editor->getScreenBounds();
    // The dialog must lie wholly inside the editor, be at least 175 pixels high and be centred on
    // it within a pixel of rounding.
    EXPECT_TRUE (editorBounds.contains (shown));
    EXPECT_GE (shown.getHeight(), 175);
    EXPECT_NEAR (editorBounds.getCentreX(), shown.getCentreX(), 1);
    EXPECT_NEAR (editorBounds.getCentreY(), shown.getCentreY(), 1);
}

TEST_F (EditorOnDisplay, DialogsAreDrawnWithTheirOwnLookAndItsButtonPlaces)
{
    ASSERT_TRUE (processor.saveUserPreset ("A"));
    choosePresetMenuItems ({ "A", "Delete" });
    ASSERT_EQ (juce::String ("Delete Preset?"), dialogTitle());
    EXPECT_NE (nullptr, dynamic_cast<DialogLookAndFeel*> (&dialog()->getLookAndFeel()));
    // Only the dialog gets DialogLookAndFeel; the editor keeps the framework's default look.
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &editor->getLookAndFeel()) << "never the editor's default look";

    dialog()->setSize (400, 200);
    // Painting a snapshot at a fixed 400 x 200 gives the button bounds fixed numbers to be checked
    // against.
    dialog()->createComponentSnapshot (dialog()->getLocalBounds());
    // Two 120-wide buttons with a 12-pixel gap span 252 pixels, so (400 - 252) / 2 = 74 and 74 +
    // 120 + 12 = 206; 144 + 36 leaves 20 pixels under them.
    EXPECT_EQ (juce::Rectangle<int> (74, 144, 120, 36), dialogButton ("Delete")->getBounds());
    EXPECT_EQ (juce::Rectangle<int> (206, 144, 120, 36), dialogButton ("Cancel")->getBounds());
    press ("Cancel");

    click ("Save");
    typeName ("B");
    pressKey (juce::KeyPress::returnKey);
    ASSERT_EQ (juce::String ("Success"), dialogTitle());
    dialog()->setSize (400, 200);
    dialog()->createComponentSnapshot (dialog()->getLocalBounds());
    // A single 136-wide button is centred: (400 - 136) / 2 = 132.
    EXPECT_EQ (juce::Rectangle<int> (132, 144, 136, 36), dialogButton ("OK")->getBounds());
}

TEST_F (EditorOnDisplay, ChoosingADisplaySizeResizesTheWindowAndReplacesTheStoredSize)
{
    struct Case
    {
        const char* item;
        MenuBar::GuiScalePreset preset;
        int width, height, menuBarHeight;
    };
    // Each height keeps the 949 : 778 ratio of the 100 % size, and the menu bar is 9 % of it; at
    // 150 % the width follows the height capped at the screen's 1080, and 1080 x 0.09 = 97.2 gives
    // 97.
    const Case cases[] {
        { "125%", MenuBar::GuiScalePreset::percent125, 1186, 973, 88 },
        { "150%", MenuBar::GuiScalePreset::percent150, 1318, 1080, 97 },   // fitted to the screen's height
        { "50%", MenuBar::GuiScalePreset::percent50, 475, 389, 35 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.item);
        chooseMenuItems ("Settings", { c.item });
        EXPECT_EQ (c.preset, editor->getGuiScalePreset());
        EXPECT_EQ (juce::Rectangle<int> (c.width, c.height), editor->getLocalBounds());
        // The chosen size must replace the size kept in the processor's state, not just resize the
        // window.
        EXPECT_EQ (static_cast<float> (c.width), processor.getSavedWindowWidth());
        EXPECT_EQ (static_cast<float> (c.height), processor.getSavedWindowHeight());
        EXPECT_EQ (c.menuBarHeight, menuBar().getHeight());
    }
}

TEST_F (EditorOnDisplay, MakeDefaultReopensTheSettingsMenuShowingItsNewState)
{
    chooseMenuItems ("Settings", { "Make Default" });

    // The menu comes back only after messages are delivered, so the test waits until its Make
    // Default item shows ticked.
    EXPECT_TRUE (deliverMessagesUntilSeen ([] { return isTicked (menuItem ("Make Default")); }))
        << "the settings menu comes back, with Make Default ticked";
    EXPECT_EQ (MenuBar::GuiScalePreset::percent100, editor->getGuiScalePreset()) << "the window keeps its size";
    EXPECT_EQ (949, editor->getWidth());
}
