/*
 * Drives the fixture's menu bar through its layout at different sizes, its undo and redo states,
 * the preset name text, and a bar with no processor. The buttons' states and text change only when
 * a test calls `timerCallback` itself. Clicks take effect only after `deliverPendingMessages`.
 */
#include "MenuBarFixture.h"

#include <map>

namespace id = ParameterIds;

TEST_F (MenuBarFixture, LaysOutItsButtonsFromItsHeightAndWidth)
{
    struct Case { int width, height; const char* button; juce::Rectangle<int> bounds; };
    // At 914 by 67 the arrows are 44 square at y 12. Redo starts at 59, which is 8 + 44 + 7. Save
    // starts at 510, which is 282 + 219 + 9.
    const Case cases[] {
        { 914, 67, "Undo", { 8, 12, 44, 44 } },
        { 914, 67, "Redo", { 59, 12, 44, 44 } },
        { 914, 67, "Preset", { 282, 8, 219, 44 } },
        { 914, 67, "Save", { 510, 8, 121, 44 } },
        { 914, 67, "Settings", { 823, 6, 53, 53 } },
        // At its lowest the bar keeps 18-pixel arrows with a 4-pixel gap.
        { 400, 24, "Undo", { 6, 3, 18, 18 } },
        { 400, 24, "Redo", { 28, 3, 18, 18 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.button) + " at " + juce::String (c.width) + "x" + juce::String (c.height));
        // Each case resizes the bar in turn. The last cases leave it small, so it is set back to
        // 914 by 67 before the metrics are checked.
        menuBar.setSize (c.width, c.height);
        EXPECT_EQ (c.bounds, button (c.button).getBounds());
    }

    menuBar.setSize (914, 67);
    // These values match `setMenuMetrics (67)` in the look tests, so resizing the bar passes its
    // height on to the menu look.
    EXPECT_EQ (22, menuBar.getMenuLookAndFeel().getPopupItemHeight());
    EXPECT_FLOAT_EQ (18.76f, menuBar.getMenuLookAndFeel().getPopupFontHeight());
    EXPECT_FALSE (button ("Settings").isVisible()) << "hidden until the editor asks for it";
}

TEST_F (MenuBarFixture, UndoAndRedoFollowTheHistoryOnTheNextRefresh)
{
    auto& undo = button ("Undo");
    auto& redo = button ("Redo");
    EXPECT_FALSE (undo.isEnabled());
    EXPECT_FALSE (redo.isEnabled());

    // The edit is wrapped in one undoable change, so a single undo brings the width back to its
    // starting 100.
    processor.beginUndoableChange ("Edit Tarvel");
    processor.setParameterValue (id::width, 150.0f);
    processor.endUndoableChange();

    // Until the refresh the button is still disabled and ignores a click.
    undo.triggerClick();
    deliverPendingMessages();
    // The click had no effect: the width is still the edited 150.
    EXPECT_EQ (150.0f, processor.getParameterValue (id::width));

    // Calling the timer callback directly lets the test choose the moment the bar reads the
    // history.
    menuBar.timerCallback();
    EXPECT_TRUE (undo.isEnabled());
    EXPECT_FALSE (redo.isEnabled());

    undo.triggerClick();
    deliverPendingMessages();
    EXPECT_EQ (100.0f, processor.getParameterValue (id::width));
    EXPECT_TRUE (undo.isEnabled()) << "the clicks themselves do not refresh";

    menuBar.timerCallback();
    EXPECT_FALSE (undo.isEnabled());
    EXPECT_TRUE (redo.isEnabled());

    redo.triggerClick();
    deliverPendingMessages();
    // Redo restores the edited value. The redo button was enabled by the refresh that followed the
    // undo.
    EXPECT_EQ (150.0f, processor.getParameterValue (id::width));
}

TEST_F (MenuBarFixture, PresetButtonShowsTheCurrentPresetThroughLoadEditAndUndo)
{
    EXPECT_EQ (withArrow ("Presets"), presetButtonText());

    // Every change is followed by a refresh, because the button's text is read only then.
    processor.loadFactoryPreset ("Wide 150");
    menuBar.timerCallback();
    EXPECT_EQ (withArrow ("Wide 150"), presetButtonText());
    processor.loadFactoryPreset ("Side Check");
    menuBar.timerCallback();
    EXPECT_EQ (withArrow ("Side Check"), presetButtonText());

    processor.setParameterValue (id::width, 80.0f);
    menuBar.timerCallback();
    // An edit after loading marks the name with " *".
    EXPECT_EQ (withArrow ("Side Check *"), presetButtonText());

    processor.undo();
    menuBar.timerCallback();
    // A single undo lands on "Wide 150", not on the unedited "Side Check". Redo then returns to
    // "Side Check" without the star.
    EXPECT_EQ (withArrow ("Wide 150"), presetButtonText());

    processor.redo();
    menuBar.timerCallback();
    EXPECT_EQ (withArrow ("Side Check"), presetButtonText());
}

TEST (MenuBarWithoutProcessor, ShowsNoPresetAndOffersNothing)
{
    MenuBar menuBar;
    menuBar.setSize (914, 67);
    // The processor is set to null explicitly, not just left unset.
    menuBar.setPresettableProcessor (nullptr);

    std::map<juce::String, IconButton*> buttons;
    for (auto* child : menuBar.getChildren())
        if (auto* button = dynamic_cast<IconButton*> (child))
            buttons[button->getName()] = button;

    EXPECT_EQ (juce::String ("Presets  ") + juce::String::charToString (0x25BE), buttons["Preset"]->getText());
    EXPECT_FALSE (buttons["Undo"]->isEnabled());
    EXPECT_FALSE (buttons["Redo"]->isEnabled());

    // Neither the preset menu nor the save dialog opens.
    buttons["Preset"]->triggerClick();
    buttons["Save"]->triggerClick();
    deliverPendingMessages();
    // No modal component is open, so neither click opened a menu or a dialog.
    EXPECT_EQ (0, juce::ModalComponentManager::getInstance()->getNumModalComponents());
}
