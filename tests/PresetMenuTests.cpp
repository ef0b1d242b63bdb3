/*
 * Checks PresetMenu: the popup it builds from a preset source, how it turns a chosen item id back
 * into an action, and its helpers for proposing, numbering and matching preset names and for
 * renaming over an existing preset. Most tests use FakePresettable, whose user name list, current
 * name, failing renames and call log the tests set and read; one builds the menu on a real
 * TarvelAudioProcessor inside a temporary home. describeMenu flattens a menu to text lines for
 * comparison. As the expectations show, item ids come in blocks: factory presets from 1000, user
 * load from 2000, rename from 5000 and delete from 8000, each user block indexed by position in
 * the current name list.
 */
#include "FakePresettable.h"
#include "MenuDescription.h"
#include "ScopedTemporaryHome.h"
#include "presets/PresetMenu.h"
#include "processor/TarvelAudioProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace id = ParameterIds;

namespace
{
    // Renders a decoded choice as text so expectations compare strings; none leaves the switch and
    // returns "none".
    juce::String describe (const PresetMenu::Choice& choice)
    {
        switch (choice.action)
        {
            case PresetMenu::Action::loadFactoryPreset: return "load factory " + choice.presetName;
            case PresetMenu::Action::loadUserPreset:    return "load " + choice.presetName;
            case PresetMenu::Action::renameUserPreset:  return "rename " + choice.presetName;
            case PresetMenu::Action::deleteUserPreset:  return "delete " + choice.presetName;
            case PresetMenu::Action::none:              break;
        }

        return "none";
    }
}

TEST (PresetMenu, ListsTheFactoryPresetsThenEachUserPresetWithItsActions)
{
    ScopedTemporaryHome home;
    TarvelAudioProcessor processor;
    // Built once before any user preset exists; the second create below lists presets saved later,
    // so the menu reads the processor's presets when it is created.
    const PresetMenu menu (processor);

    // A modified preset keeps its tick.
    processor.loadFactoryPreset ("Side Check");
    processor.setParameterValue (id::width, 80.0f);

    // A header, then ten factory items from id 1000; Side Check stays ticked although width
    // changed after loading it.
    const juce::StringArray factoryOnly {
        "header Factory Presets", "1000 Neutral", "1001 Wide 125", "1002 Wide 150", "1003 Narrow 75",
        "1004 Mono Bass 100", "1005 Mono Bass 120", "1006 Mono Bass 180", "1007 Mono Check",
        "1008 Side Check (ticked)", "1009 Swap L-R",
    };
    EXPECT_EQ (factoryOnly, describeMenu (menu.create (nullptr)));

    ASSERT_TRUE (processor.saveUserPreset ("bass"));
    ASSERT_TRUE (processor.saveUserPreset ("Wide 125"));
    ASSERT_TRUE (processor.saveUserPreset ("Alpha"));

    ASSERT_TRUE (processor.loadUserPreset ("Wide 125"));
    auto expected = factoryOnly;
    // Loading the user preset Wide 125 removes the factory tick; index 9 is Side Check's line,
    // counting the header as 0.
    expected.set (9, "1008 Side Check");
    // User items follow a separator, ordered ignoring letter case (Alpha, bass, Wide 125); a
    // preset's three actions share its index, e.g. bass is index 1, so 2001, 5001 and 8001.
    expected.addArray ({ "separator", "header User Presets",
                         "Alpha: 2000 Load, 5000 Rename, 8000 Delete",
                         "bass: 2001 Load, 5001 Rename, 8001 Delete",
                         "Wide 125: 2002 Load, 5002 Rename, 8002 Delete" });
    EXPECT_EQ (expected, describeMenu (menu.create (nullptr)));
}

TEST (PresetMenu, TicksTheCurrentFactoryPresetOnlyByItsExactName)
{
    // ticked names the single line expected to end in "(ticked)", or nullptr when none should.
    struct Case { const char* current; bool isUser; const char* ticked; };
    // A tick needs an exact, case-sensitive match and a factory current preset: "wide 125", a user
    // "Wide 125" and "Presets", which no factory preset is called, tick nothing.
    const Case cases[] {
        { "Wide 125", false, "1001 Wide 125 (ticked)" },
        { "Neutral", false, "1000 Neutral (ticked)" },
        { "Wide 125", true, nullptr },    // a user preset of a factory preset's name
        { "wide 125", false, nullptr },
        { "Presets", false, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.current) + (c.isUser ? " (user)" : ""));
        FakePresettable presets;
        presets.currentName = c.current;
        presets.currentIsUser = c.isUser;

        const auto lines = describeMenu (PresetMenu (presets).create (nullptr));
        const auto numTicked = std::count_if (lines.begin(), lines.end(), [] (const juce::String& line) { return line.endsWith ("(ticked)"); });

        EXPECT_EQ (c.ticked != nullptr ? 1 : 0, numTicked);
        EXPECT_TRUE (c.ticked == nullptr || lines.contains (c.ticked));
    }
}

TEST (PresetMenu, ListsAtMost3000UserPresetsSoTheResultBlocksNeverOverlap)
{
    FakePresettable presets;
    // 3001 names, P0000 to P3000, padded to four digits.
    for (int i = 0; i < 3001; ++i)
        presets.userNames.add ("P" + juce::String (i).paddedLeft ('0', 4));

    const PresetMenu menu (presets);
    const auto lines = describeMenu (menu.create (nullptr));

    const auto numListed = std::count_if (lines.begin(), lines.end(), [] (const juce::String& line) { return line.contains (" Load, "); });
    // With 3000 slots per block, load ids run 2000 to 4999 and rename ids 5000 to 7999; one more
    // preset would reach the next block.
    EXPECT_EQ (3000, numListed) << "the 3001st preset stays out of the menu";
    // The last line is index 2999: 2000 + 2999, 5000 + 2999 and 8000 + 2999.
    EXPECT_EQ (juce::String ("P2999: 4999 Load, 7999 Rename, 10999 Delete"), lines[lines.size() - 1]);

    EXPECT_EQ (juce::String ("load P2999"), describe (menu.decode (PresetMenu::loadUserPresetItemBase + 2999)));
    // Decoding is bounded by the name list, not by the listing limit, so index 3000 in the delete
    // block still names P3000.
    EXPECT_EQ (juce::String ("delete P3000"), describe (menu.decode (PresetMenu::deleteUserPresetItemBase + 3000)))
        << "the delete block has no upper end of its own";
}

TEST (PresetMenu, ReadsAResultOnlyInItsBlockAndOnTheListAsItIsNow)
{
    FakePresettable presets;
    presets.userNames = { "A", "B" };
    const PresetMenu menu (presets);

    // A dismissed menu (0), an index past a list and a code between blocks ask for nothing.
    const std::pair<int, const char*> cases[] {
        { 0, "none" }, { -5, "none" }, { 999, "none" },
        { 1000, "load factory Neutral" }, { 1001, "load factory Wide 125" }, { 1002, "none" }, { 1999, "none" },
        { 2000, "load A" }, { 2001, "load B" }, { 2002, "none" }, { 4999, "none" },
        { 5000, "rename A" }, { 5001, "rename B" }, { 5002, "none" }, { 7999, "none" },
        { 8000, "delete A" }, { 8001, "delete B" }, { 8002, "none" }, { 920001, "none" },
    };

    for (const auto& [result, expected] : cases)
        EXPECT_EQ (juce::String (expected), describe (menu.decode (result))) << result;

    // decode only reports a choice; the fake's call log stays empty.
    EXPECT_TRUE (presets.calls.isEmpty()) << "reading a result acts on nothing";

    // The menu was opened with A and B; A was removed meanwhile. The second entry is gone,
    // and the first now means B.
    presets.userNames.remove (0);
    // Decoding indexes the list as it is at decode time, keeping no record of what the menu
    // showed.
    EXPECT_EQ (juce::String ("none"), describe (menu.decode (PresetMenu::loadUserPresetItemBase + 1)));
    EXPECT_EQ (juce::String ("load B"), describe (menu.decode (PresetMenu::loadUserPresetItemBase)));
}

TEST (PresetMenu, ProposesTheCurrentUserPresetOrAFreeName)
{
    struct Case { const char* current; bool isUser; const char* proposed; };
    // A user preset with visible characters is proposed trimmed; anything else gets a unique name
    // from MyPreset, which with MyPreset and mypreset1 taken becomes MyPreset2.
    const Case cases[] {
        { "Presets", false, "MyPreset2" },
        { "Wide 125", false, "MyPreset2" },
        { "  Drum Bus ", true, "Drum Bus" },   // saving over it is what the dialog proposes
        { "   ", true, "MyPreset2" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.current);
        FakePresettable presets;
        presets.userNames = { "MyPreset", "mypreset1" };
        presets.currentName = c.current;
        presets.currentIsUser = c.isUser;

        EXPECT_EQ (juce::String (c.proposed), PresetMenu (presets).getDefaultSaveName());
    }

    FakePresettable none;
    // With no user presets the base name itself is free.
    EXPECT_EQ (juce::String ("MyPreset"), PresetMenu (none).getDefaultSaveName());
}

TEST (PresetMenu, NumbersANameUntilNoPresetHasItInAnyLetterCase)
{
    FakePresettable presets;
    presets.userNames = { "MyPreset", "mypreset1", "Mix" };
    const PresetMenu menu (presets);

    // Trace for MYPRESET: MYPRESET and MYPRESET1 match existing names ignoring case, so 2 is the
    // first free number; mypreset1 is itself taken and gains 1, giving mypreset11; a blank base
    // becomes MyPreset.
    const std::pair<const char*, const char*> cases[] {
        { "MYPRESET", "MYPRESET2" },
        { "  Bass ", "Bass" },
        { "   ", "MyPreset2" },
        { "mypreset1", "mypreset11" },
        { "mix", "mix1" },
    };

    for (const auto& [base, expected] : cases)
        EXPECT_EQ (juce::String (expected), menu.makeUniquePresetName (base)) << "from \"" << base << "\"";
}

TEST (PresetMenu, FallsBackToANewSuffixWhenEveryNumberIsTaken)
{
    FakePresettable presets;
    presets.userNames.add ("Mix");
    // Mix and mix1 to mix9999 occupy the base and every number the search tries.
    for (int i = 1; i <= 9999; ++i)
        presets.userNames.add ("mix" + juce::String (i));

    const PresetMenu menu (presets);
    // With no number free, the base gets the suffix _New instead.
    EXPECT_EQ (juce::String ("Mix_New"), menu.makeUniquePresetName ("Mix"));

    presets.userNames.removeString ("mix9999");
    // Freeing only the last number shows the search reaches 9999 and keeps the base's own letter
    // case.
    EXPECT_EQ (juce::String ("Mix9999"), menu.makeUniquePresetName ("Mix"));
}

TEST (PresetMenu, AnExistingPresetIsOneWhoseFileTheNameWouldReach)
{
    FakePresettable presets;
    presets.userNames = { "My Mix2", "Bass" };
    const PresetMenu menu (presets);

    // A name counts as existing when it reaches an existing preset's file: " my mix2 " trims to My
    // Mix2 and matches ignoring case, and "My Mix/2" and "Ba?ss" reach My Mix2 and Bass once their
    // disallowed characters go.
    for (const auto* name : { "My Mix2", " my mix2 ", "My Mix/2", "BASS", "Ba?ss" })
        EXPECT_TRUE (menu.userPresetExists (name)) << name;

    // "My Mix" and "Bass 2" reach neither file, and an empty name reaches no preset.
    for (const auto* name : { "My Mix", "Bass 2", "" })
        EXPECT_FALSE (menu.userPresetExists (name)) << name;
}

TEST (PresetMenu, RenamingOverAPresetMovesItAsideAndAFailedStepLosesNeither)
{
    // failing lists renames the fake refuses, written "from -> to"; expectedCalls is the fake's
    // log of every attempt, in order.
    struct Case
    {
        juce::StringArray failing;
        bool renamed;
        juce::StringArray expectedCalls;
        juce::StringArray expectedNames;
    };

    // On success B moves aside to B__backup, A becomes B, and the backup is deleted, leaving only
    // B.
    const Case cases[] {
        { {}, true, { "rename B -> B__backup", "rename A -> B", "delete B__backup" }, { "B" } },
        // The first move fails: nothing else is tried.
        { { "B -> B__backup" }, false, { "rename B -> B__backup" }, { "A", "B" } },
        // The second move fails: the overwritten preset goes back under its name.
        { { "A -> B" }, false, { "rename B -> B__backup", "rename A -> B", "rename B__backup -> B" }, { "A", "B" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.failing.isEmpty() ? juce::String ("no failure") : c.failing[0]);
        FakePresettable presets;
        presets.userNames = { "A", "B" };
        presets.failingRenames = c.failing;

        EXPECT_EQ (c.renamed, PresetMenu (presets).renameOverExisting ("A", "B"));
        EXPECT_EQ (c.expectedCalls, presets.calls);
        EXPECT_EQ (c.expectedNames, presets.userNames);
    }
}

TEST (PresetMenu, TheBackupNameAvoidsPresetsThatExist)
{
    FakePresettable presets;
    presets.userNames = { "A", "B", "b__BACKUP", "B__backup1" };
    presets.failingRenames = { "A -> B" };

    // The refused second move forces the restore, so only the backup name's choice matters:
    // b__BACKUP and B__backup1 match ignoring case, so the first free name is B__backup2.
    PresetMenu (presets).renameOverExisting ("A", "B");

    EXPECT_EQ (juce::String ("rename B -> B__backup2"), presets.calls[0]);
    // After the restore every original name is back and no backup remains.
    EXPECT_EQ (juce::StringArray ({ "A", "B", "b__BACKUP", "B__backup1" }), presets.userNames);
}
