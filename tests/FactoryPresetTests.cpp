/*
 * Tests the processor's factory presets through the shared fixture: the names offered and their
 * order, the values each name writes, how the current preset name and its modified marker follow
 * later edits, how a load is recorded for undo and redo, and that each parameter write during a
 * load happens while the processor's callback lock is held. Values are read back with
 * getParameterValue in plain terms, such as a width of 125 or a frequency of 120, not as
 * normalised 0 to 1 values.
 */
#include "ProcessorFixture.h"

#include <thread>

namespace id = ParameterIds;

using FactoryPresetTest = ProcessorFixture;

// The list is compared as a whole, so a renamed, missing, extra or reordered preset each fails the
// test.
TEST_F (FactoryPresetTest, OffersTheTenPresetsInMenuOrder)
{
    EXPECT_EQ (juce::StringArray ({ "Neutral", "Wide 125", "Wide 150", "Narrow 75", "Mono Bass 100", "Mono Bass 120",
                                    "Mono Bass 180", "Mono Check", "Side Check", "Swap L-R" }),
               processor.getFactoryPresetNames());
}

TEST_F (FactoryPresetTest, EachPresetSetsItsValuesKeepsPowerAndOutputAndBecomesCurrent)
{
    // One row per name: width, mono bass on or off and its frequency, and the three monitor
    // switches; balance and both inverts are expected at zero for every row, so they have no
    // column.
    struct Case { const char* name; float width; bool monoBass; float freq; bool mono; bool side; bool swap; };
    const Case cases[] {
        { "Neutral", 100, false, 120, false, false, false },
        { "Wide 125", 125, false, 120, false, false, false },
        { "Wide 150", 150, false, 120, false, false, false },
        { "Narrow 75", 75, false, 120, false, false, false },
        { "Mono Bass 100", 100, true, 100, false, false, false },
        { "Mono Bass 120", 100, true, 120, false, false, false },
        { "Mono Bass 180", 100, true, 180, false, false, false },
        { "Mono Check", 100, false, 120, true, false, false },
        { "Side Check", 100, false, 120, false, true, false },
        { "Swap L-R", 100, false, 120, false, false, true },
        // The comparison is exact: any other spelling applies the neutral values.
        { "wide 125", 100, false, 120, false, false, false },
        { "Swap L-R ", 100, false, 120, false, false, false },
        { "Something Else", 100, false, 120, false, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Moving every parameter away from its default before each load shows that the preset
        // writes each value itself. Power and output are still expected at 0 and -7.25 afterwards,
        // values no row sets.
        setEveryParameterAwayFromItsDefault();

        processor.loadFactoryPreset (c.name);

        EXPECT_EQ (c.width, processor.getParameterValue (id::width));
        EXPECT_EQ (c.monoBass ? 1.0f : 0.0f, processor.getParameterValue (id::monoBassEnabled));
        // Only the frequency is compared with EXPECT_FLOAT_EQ, which allows a few units of
        // rounding; every other value must match exactly.
        EXPECT_FLOAT_EQ (c.freq, processor.getParameterValue (id::monoBassFreq));
        EXPECT_EQ (0.0f, processor.getParameterValue (id::balance));
        EXPECT_EQ (c.mono ? 1.0f : 0.0f, processor.getParameterValue (id::mono));
        EXPECT_EQ (c.side ? 1.0f : 0.0f, processor.getParameterValue (id::sideMonitor));
        EXPECT_EQ (c.swap ? 1.0f : 0.0f, processor.getParameterValue (id::swapLR));
        EXPECT_EQ (0.0f, processor.getParameterValue (id::invertL));
        EXPECT_EQ (0.0f, processor.getParameterValue (id::invertR));

        EXPECT_EQ (0.0f, processor.getParameterValue (id::power));
        EXPECT_EQ (-7.25f, processor.getParameterValue (id::output));

        // The unknown spellings also become the current name, so the name is stored as given even
        // when only the neutral values were applied.
        EXPECT_EQ (juce::String (c.name), processor.getCurrentPresetName());
        EXPECT_EQ (juce::String (c.name), processor.getCurrentPresetDisplayName());
        EXPECT_FALSE (processor.isCurrentPresetUser());
    }
}

TEST_F (FactoryPresetTest, DisplayNameMarksAnyChangeSinceThePresetWasSet)
{
    // Before any preset is chosen the display shows the placeholder Presets, and an edit adds the
    // marker to it too.
    EXPECT_EQ (juce::String ("Presets"), processor.getCurrentPresetDisplayName());
    set (id::balance, 10.0f);
    EXPECT_EQ (juce::String ("Presets *"), processor.getCurrentPresetDisplayName());

    // Power and output are kept by every preset, yet changing them still counts as an edit.
    for (const auto* changed : { id::width, id::output, id::power })
    {
        SCOPED_TRACE (changed);
        // Reloading on each pass clears the marker that the previous pass's edit left.
        processor.loadFactoryPreset ("Wide 150");
        EXPECT_EQ (juce::String ("Wide 150"), processor.getCurrentPresetDisplayName());

        // Flips the value across 0.5: below 0.5 it becomes 1, otherwise 0, so the write always
        // changes something; width, loaded at 150, is set to 0.
        set (changed, processor.getParameterValue (changed) < 0.5f ? 1.0f : 0.0f);
        EXPECT_EQ (juce::String ("Wide 150 *"), processor.getCurrentPresetDisplayName());
        EXPECT_TRUE (processor.isCurrentPresetModified());
    }
}

TEST_F (FactoryPresetTest, ALoadIsOneUndoStepAndAnUnchangedRepeatAddsNone)
{
    set (id::width, 80.0f);
    // A modified user preset named Mine is the state the undo must bring back; the assertions
    // after the undo read both flags back as true.
    processor.setCurrentPresetInfo ("Mine", true, true);

    processor.loadFactoryPreset ("Swap L-R");
    ASSERT_TRUE (processor.canUndo());
    EXPECT_EQ (juce::String ("Factory Preset"), processor.getUndoDescription());

    // Loading the same preset again changes no value, so the single undo below must empty the
    // history.
    processor.loadFactoryPreset ("Swap L-R");

    // One undo restores values and preset information together: width 80, swap off, and Mine as a
    // modified user preset.
    processor.undo();
    EXPECT_FALSE (processor.canUndo()) << "the repeated load recorded a second step";
    EXPECT_EQ (80.0f, processor.getParameterValue (id::width));
    EXPECT_EQ (0.0f, processor.getParameterValue (id::swapLR));
    EXPECT_EQ (juce::String ("Mine"), processor.getCurrentPresetName());
    EXPECT_TRUE (processor.isCurrentPresetUser());
    EXPECT_TRUE (processor.isCurrentPresetModified());

    // Redo reapplies the whole preset, width back to 100 and swap on, with the factory name
    // current again.
    processor.redo();
    EXPECT_EQ (100.0f, processor.getParameterValue (id::width));
    EXPECT_EQ (1.0f, processor.getParameterValue (id::swapLR));
    EXPECT_EQ (juce::String ("Swap L-R"), processor.getCurrentPresetDisplayName());
    EXPECT_FALSE (processor.isCurrentPresetUser());
}

TEST_F (FactoryPresetTest, AudioCannotRunWhileThePresetIsWritten)
{
    // A parameter listener runs inside the load; another thread stands in for the audio thread.
    struct LockProbe : juce::AudioProcessorValueTreeState::Listener
    {
        juce::AudioProcessor& processor;
        // Counts every parameter write during the load, and the writes during which a second
        // thread could not take the callback lock.
        int writes = 0, writesWithAudioLocked = 0;

        explicit LockProbe (juce::AudioProcessor& p) : processor (p) {}

        void parameterChanged (const juce::String&, float) override
        {
            bool audioCouldRun = false;
            // The try must come from another thread: juce::CriticalSection is re-entrant, so a try
            // from the writing thread would succeed even while it holds the lock.
            std::thread audio ([this, &audioCouldRun] {
                audioCouldRun = processor.getCallbackLock().tryEnter();
                if (audioCouldRun)
                    processor.getCallbackLock().exit();
            });
            // Joining before counting ties the probe's answer to this one write.
            audio.join();

            ++writes;
            writesWithAudioLocked += audioCouldRun ? 0 : 1;
        }
    };

    LockProbe probe (processor);
    for (const auto* parameterId : id::all)
        processor.getValueTreeState().addParameterListener (parameterId, &probe);

    setEveryParameterAwayFromItsDefault();
    // Every value is moved first so that the neutral load must write each one; zeroing the
    // counters afterwards leaves only the load's writes counted.
    probe.writes = probe.writesWithAudioLocked = 0;
    processor.loadFactoryPreset ("Neutral");

    for (const auto* parameterId : id::all)
        processor.getValueTreeState().removeParameterListener (parameterId, &probe);

    // At least nine: width, mono bass, its frequency, balance, the three switches and both inverts
    // all return to neutral.
    EXPECT_GE (probe.writes, 9);
    EXPECT_EQ (probe.writes, probe.writesWithAudioLocked);
}
