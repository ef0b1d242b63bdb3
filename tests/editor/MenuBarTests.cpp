#include "FakePresettable.h"
#include "MenuBarFixture.h"

#include <algorithm>
#include <map>

namespace id = ParameterIds;

TEST_F (MenuBarFixture, LaysOutItsButtonsFromItsHeightAndWidth)
{
    struct Case { int width, height; const char* button; juce::Rectangle<int> bounds; };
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
        menuBar.setSize (c.width, c.height);
        EXPECT_EQ (c.bounds, button (c.button).getBounds());
    }

    menuBar.setSize (914, 67);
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

    processor.beginUndoableChange ("Edit Tarvel");
    processor.setParameterValue (id::width, 150.0f);
    processor.endUndoableChange();

    // Until the refresh the button is still disabled and ignores a click.
    undo.triggerClick();
    deliverPendingMessages();
    EXPECT_EQ (150.0f, processor.getParameterValue (id::width));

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
    EXPECT_EQ (150.0f, processor.getParameterValue (id::width));
}

TEST_F (MenuBarFixture, PresetButtonShowsTheCurrentPresetThroughLoadEditAndUndo)
{
    EXPECT_EQ (withArrow ("Presets"), presetButtonText());

    menuBar.handlePresetMenuResult (MenuBar::factoryPresetItemBase + 2);
    EXPECT_EQ (withArrow ("Wide 150"), presetButtonText());
    menuBar.handlePresetMenuResult (MenuBar::factoryPresetItemBase + 8);
    EXPECT_EQ (withArrow ("Side Check"), presetButtonText());

    processor.setParameterValue (id::width, 80.0f);
    menuBar.timerCallback();
    EXPECT_EQ (withArrow ("Side Check *"), presetButtonText());
    EXPECT_TRUE (describeMenu (menuBar.createPresetMenu()).contains ("1008 Side Check (ticked)")) << "a modified preset keeps its tick";

    processor.undo();
    menuBar.timerCallback();
    EXPECT_EQ (withArrow ("Wide 150"), presetButtonText());

    processor.redo();
    menuBar.timerCallback();
    EXPECT_EQ (withArrow ("Side Check"), presetButtonText());
}

TEST_F (MenuBarFixture, PresetMenuListsFactoryPresetsThenUserPresetsWithTheirActions)
{
    menuBar.handlePresetMenuResult (MenuBar::factoryPresetItemBase + 8);

    const juce::StringArray factoryOnly {
        "header Factory Presets", "1000 Neutral", "1001 Wide 125", "1002 Wide 150", "1003 Narrow 75",
        "1004 Mono Bass 100", "1005 Mono Bass 120", "1006 Mono Bass 180", "1007 Mono Check",
        "1008 Side Check (ticked)", "1009 Swap L-R",
    };
    EXPECT_EQ (factoryOnly, describeMenu (menuBar.createPresetMenu()));

    ASSERT_TRUE (processor.saveUserPreset ("bass"));
    ASSERT_TRUE (processor.saveUserPreset ("Wide 125"));
    ASSERT_TRUE (processor.saveUserPreset ("Alpha"));

    // A user preset of a factory preset's name is current: no factory item is ticked.
    ASSERT_TRUE (processor.loadUserPreset ("Wide 125"));
    auto expected = factoryOnly;
    expected.set (9, "1008 Side Check");
    expected.addArray ({ "separator", "header User Presets",
                         "Alpha: 2000 Load, 5000 Rename, 8000 Delete",
                         "bass: 2001 Load, 5001 Rename, 8001 Delete",
                         "Wide 125: 2002 Load, 5002 Rename, 8002 Delete" });
    EXPECT_EQ (expected, describeMenu (menuBar.createPresetMenu()));
}

TEST_F (MenuBarFixture, MenuResultsActOnlyInTheirRangesOnTheListAsItIsNow)
{
    ASSERT_TRUE (processor.saveUserPreset ("A"));
    processor.setParameterValue (id::width, 42.0f);
    ASSERT_TRUE (processor.saveUserPreset ("B"));
    processor.setCurrentPresetInfo ("Presets", false, false);
    menuBar.updatePresetLabel();

    // Nothing happens for a dismissed menu, an index past a list or a code between blocks.
    for (const auto ignored : { 0, -5, 999, 1010, 1999, 2002, 4999, 5002, 7999, 8002, 920001 })
    {
        SCOPED_TRACE (ignored);
        menuBar.handlePresetMenuResult (ignored);
        EXPECT_EQ (withArrow ("Presets"), presetButtonText());
        EXPECT_EQ (42.0f, processor.getParameterValue (id::width));
        EXPECT_EQ (juce::StringArray ({ "A", "B" }), processor.getUserPresetNames());
    }

    // The menu was opened with A and B; A was removed meanwhile. The second entry is gone,
    // and the first now means B.
    const auto presetFolder = home.getFolder().getChildFile (".config/KorvaneAudio/Tarvel/version_" TARVEL_VERSION "/Presets");
    ASSERT_TRUE (presetFolder.getChildFile ("A.xml").deleteFile());

    menuBar.handlePresetMenuResult (MenuBar::loadUserPresetItemBase + 1);
    EXPECT_EQ (withArrow ("Presets"), presetButtonText());

    processor.setParameterValue (id::width, 100.0f);
    menuBar.handlePresetMenuResult (MenuBar::loadUserPresetItemBase);
    EXPECT_EQ (withArrow ("B"), presetButtonText());
    EXPECT_EQ (42.0f, processor.getParameterValue (id::width));
}

TEST_F (MenuBarFixture, ProposesFreeNamesForNewPresets)
{
    EXPECT_EQ (juce::String ("MyPreset"), menuBar.getDefaultSaveName());

    ASSERT_TRUE (processor.saveUserPreset ("MyPreset"));
    ASSERT_TRUE (processor.saveUserPreset ("mypreset1"));
    processor.loadFactoryPreset ("Wide 125");

    EXPECT_EQ (juce::String ("MyPreset2"), menuBar.getDefaultSaveName());
    EXPECT_EQ (juce::String ("MYPRESET2"), menuBar.makeUniquePresetName ("MYPRESET"));
    EXPECT_EQ (juce::String ("Bass"), menuBar.makeUniquePresetName ("  Bass "));
    EXPECT_EQ (juce::String ("MyPreset2"), menuBar.makeUniquePresetName ("   "));

    // With a user preset current, saving over it is what the dialog proposes.
    processor.setCurrentPresetInfo ("  Drum Bus ", true, true);
    EXPECT_EQ (juce::String ("Drum Bus"), menuBar.getDefaultSaveName());
}

TEST (MenuBarPresetMenu, ListsAtMost3000UserPresetsSoTheResultBlocksNeverOverlap)
{
    FakePresettable presets;
    for (int i = 0; i < 3001; ++i)
        presets.userNames.add ("P" + juce::String (i).paddedLeft ('0', 4));

    MenuBar menuBar;
    menuBar.setPresettableProcessor (&presets);
    const auto lines = describeMenu (menuBar.createPresetMenu());

    const auto numListed = std::count_if (lines.begin(), lines.end(), [] (const juce::String& line) { return line.contains (" Load, "); });
    EXPECT_EQ (3000, numListed) << "the 3001st preset stays out of the menu";
    EXPECT_EQ (juce::String ("P2999: 4999 Load, 7999 Rename, 10999 Delete"), lines[lines.size() - 1]);

    menuBar.handlePresetMenuResult (MenuBar::loadUserPresetItemBase + 2999);
    EXPECT_EQ (juce::StringArray ({ "load P2999" }), presets.calls);
}

TEST (MenuBarNames, FallsBackToANewSuffixWhenEveryNumberIsTaken)
{
    FakePresettable presets;
    presets.userNames.add ("Mix");
    for (int i = 1; i <= 9999; ++i)
        presets.userNames.add ("mix" + juce::String (i));

    MenuBar menuBar;
    menuBar.setPresettableProcessor (&presets);
    EXPECT_EQ (juce::String ("Mix_New"), menuBar.makeUniquePresetName ("Mix"));

    presets.userNames.removeString ("mix9999");
    EXPECT_EQ (juce::String ("Mix9999"), menuBar.makeUniquePresetName ("Mix"));
}

TEST (MenuBarNames, AnExistingPresetIsOneWhoseFileTheNameWouldReach)
{
    FakePresettable presets;
    presets.userNames = { "My Mix2", "Bass" };
    MenuBar menuBar;
    menuBar.setPresettableProcessor (&presets);

    for (const auto* name : { "My Mix2", " my mix2 ", "My Mix/2", "BASS", "Ba?ss" })
        EXPECT_TRUE (menuBar.userPresetExists (name)) << name;

    for (const auto* name : { "My Mix", "Bass 2", "" })
        EXPECT_FALSE (menuBar.userPresetExists (name)) << name;
}

TEST (MenuBarRename, AFailedStepOfARenameOverAPresetLosesNeither)
{
    struct Case
    {
        juce::StringArray failing;
        juce::StringArray expectedCalls;
    };

    const Case cases[] {
        // The first move fails: nothing else is tried.
        { { "B -> B__backup" }, { "rename B -> B__backup" } },
        // The second move fails: the overwritten preset goes back under its name.
        { { "A -> B" }, { "rename B -> B__backup", "rename A -> B", "rename B__backup -> B" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.failing[0]);
        FakePresettable presets;
        presets.userNames = { "A", "B" };
        presets.failingRenames = c.failing;

        MenuBar menuBar;
        menuBar.setPresettableProcessor (&presets);
        menuBar.renameOverExisting ("A", "B");

        EXPECT_EQ (c.expectedCalls, presets.calls);
        EXPECT_EQ (juce::StringArray ({ "A", "B" }), presets.userNames);
    }
}

TEST (MenuBarRename, TheBackupNameAvoidsPresetsThatExist)
{
    FakePresettable presets;
    presets.userNames = { "A", "B", "b__BACKUP", "B__backup1" };
    presets.failingRenames = { "A -> B" };

    MenuBar menuBar;
    menuBar.setPresettableProcessor (&presets);
    menuBar.renameOverExisting ("A", "B");

    EXPECT_EQ (juce::String ("rename B -> B__backup2"), presets.calls[0]);
    EXPECT_EQ (juce::StringArray ({ "A", "B", "b__BACKUP", "B__backup1" }), presets.userNames);
}

TEST (MenuBarWithoutProcessor, ShowsNoPresetAndDisablesUndoAndRedo)
{
    MenuBar menuBar;
    menuBar.setSize (914, 67);
    menuBar.setPresettableProcessor (nullptr);

    std::map<juce::String, IconButton*> buttons;
    for (auto* child : menuBar.getChildren())
        if (auto* button = dynamic_cast<IconButton*> (child))
            buttons[button->getName()] = button;

    EXPECT_EQ (juce::String ("Presets  ") + juce::String::charToString (0x25BE), buttons["Preset"]->getText());
    EXPECT_FALSE (buttons["Undo"]->isEnabled());
    EXPECT_FALSE (buttons["Redo"]->isEnabled());
    EXPECT_EQ (0, menuBar.createPresetMenu().getNumItems());
    EXPECT_FALSE (menuBar.trySavePreset ("Anything"));
}
