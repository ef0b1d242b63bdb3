/*
 * Plays clicks, drags and double-clicks through the fixture onto the panel's switches and knobs.
 * Then it checks the parameters they set, the switch states, the undo history and the ranges the
 * knobs take. MONO and SIDE SOLO are kept exclusive only when one of them is clicked on; turning
 * one off, or parameter changes from the processor side, leave the other as it is.
 */
#include "PanelFixture.h"

namespace id = ParameterIds;

TEST_F (PanelFixture, EverySwitchTogglesItsOwnParameter)
{
    // Each switch's text paired with its parameter id; toggle finds a switch by its exact text.
    const std::pair<const char*, const char*> switches[] = {
        { "MONO BELOW", id::monoBassEnabled }, { "MONO", id::mono }, { "SIDE SOLO", id::sideMonitor },
        { "SWAP L/R", id::swapLR }, { "INVERT L", id::invertL }, { "INVERT R", id::invertR },
    };

    for (const auto& [text, parameterId] : switches)
    {
        // Labels any failure in this pass with the switch's text.
        SCOPED_TRACE (text);
        auto& button = toggle (text);

        click (button);
        EXPECT_TRUE (isOn (parameterId));
        EXPECT_TRUE (button.getToggleState());

        click (button);
        EXPECT_FALSE (isOn (parameterId));

        // Set from the processor side, not by a click, to check that the switch follows; the
        // parameter goes back to off so every switch starts and ends off.
        processor.setParameterValue (parameterId, 1.0f);
        EXPECT_TRUE (button.getToggleState()) << "the switch follows its parameter";
        processor.setParameterValue (parameterId, 0.0f);
    }

    // The power switch is the one with empty text; it starts on.
    auto& power = toggle ("");
    EXPECT_TRUE (power.getToggleState());
    EXPECT_EQ (juce::String ("Bypass Tarvel"), power.getTooltip());
    click (power);
    EXPECT_FALSE (isOn (id::power));
    EXPECT_FALSE (panel.isPowerOn());
}

TEST_F (PanelFixture, SwitchesStillToggleWithThePowerOff)
{
    processor.setParameterValue (id::power, 0.0f);

    // With the power off, clicks still reach the parameters.
    click (toggle ("SWAP L/R"));
    click (toggle ("MONO BELOW"));

    EXPECT_TRUE (isOn (id::swapLR));
    EXPECT_TRUE (isOn (id::monoBassEnabled));
}

TEST_F (PanelFixture, ClickingMonoOrSideSoloSwitchesTheOtherOff)
{
    auto& mono = toggle ("MONO");
    auto& sideSolo = toggle ("SIDE SOLO");

    click (sideSolo);
    click (mono);
    EXPECT_TRUE (isOn (id::mono));
    EXPECT_FALSE (isOn (id::sideMonitor));
    EXPECT_FALSE (sideSolo.getToggleState());

    click (sideSolo);
    EXPECT_TRUE (isOn (id::sideMonitor));
    EXPECT_FALSE (isOn (id::mono));

    // Switching one off leaves the other alone.
    click (sideSolo);
    EXPECT_FALSE (isOn (id::sideMonitor));
    EXPECT_FALSE (isOn (id::mono));
}

TEST_F (PanelFixture, HostSwitchingMonoAndSideSoloOnKeepsBothOn)
{
    // Parameter changes from outside a click apply no exclusion, so both can be on at once.
    processor.setParameterValue (id::mono, 1.0f);
    processor.setParameterValue (id::sideMonitor, 1.0f);
    EXPECT_TRUE (isOn (id::mono));
    EXPECT_TRUE (isOn (id::sideMonitor));

    processor.setParameterValue (id::mono, 0.0f);
    processor.setParameterValue (id::mono, 1.0f);
    EXPECT_TRUE (isOn (id::sideMonitor));
    EXPECT_TRUE (toggle ("MONO").getToggleState());
    EXPECT_TRUE (toggle ("SIDE SOLO").getToggleState());

    // A click afterwards still makes the pair exclusive.
    click (toggle ("SIDE SOLO"));
    click (toggle ("SIDE SOLO"));
    EXPECT_TRUE (isOn (id::sideMonitor));
    EXPECT_FALSE (isOn (id::mono));
}

TEST_F (PanelFixture, SwitchesMakeNoUndoStep)
{
    click (toggle ("MONO"));
    click (toggle ("INVERT L"));
    // Neither switch click leaves anything to undo.
    EXPECT_FALSE (processor.canUndo());
}

TEST_F (PanelFixture, KnobDragIsOneUndoStepHoweverFarItMoves)
{
    auto& width = knob ("Width");

    // Only the last offset sets the value: 40 pixels up at 200 units per 190 pixels raises Width
    // from 100 to about 142.1.
    drag (width, { -10.0f, -30.0f, -50.0f, -40.0f });
    const auto dragged = processor.getParameterValue (id::width);
    EXPECT_NEAR (100.0f + 40.0f * 200.0f / 190.0f, dragged, 0.01f);

    ASSERT_TRUE (processor.canUndo());
    EXPECT_EQ (juce::String ("Edit Tarvel"), processor.getUndoDescription());

    // Undo returns to 100 in one step, with nothing left to undo.
    processor.undo();
    EXPECT_FLOAT_EQ (100.0f, processor.getParameterValue (id::width));
    EXPECT_FALSE (processor.canUndo()) << "the whole drag was one step";

    processor.redo();
    EXPECT_FLOAT_EQ (dragged, processor.getParameterValue (id::width));
}

TEST_F (PanelFixture, KnobGestureThatChangesNothingRecordsNothing)
{
    // An empty list presses and releases without moving.
    drag (knob ("Balance"), {});
    EXPECT_FALSE (processor.canUndo());

    // Out and back to where it started, on a preset already marked modified.
    processor.setCurrentPresetInfo ("Wide", false, true);
    // Twenty pixels up and back to the start leaves Output at 0, so no undo step is recorded.
    drag (knob ("Output"), { -20.0f, 0.0f });
    EXPECT_FLOAT_EQ (0.0f, processor.getParameterValue (id::output));
    EXPECT_FALSE (processor.canUndo());
}

TEST_F (PanelFixture, DoubleClickAndAltClickReturnKnobsToTheirDefaults)
{
    struct Case
    {
        const char* name;
        const char* parameterId;
        float movedTo, defaultValue;
    };

    const Case cases[] = { { "Width", id::width, 170.0f, 100.0f },
                           { "Mono Bass Cutoff", id::monoBassFreq, 300.0f, 120.0f },
                           { "Balance", id::balance, -60.0f, 0.0f },
                           { "Output", id::output, -9.0f, 0.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // Set from the processor side, then reset by a double-click, which records an undo step
        // named Edit Tarvel.
        processor.setParameterValue (c.parameterId, c.movedTo);
        doubleClick (knob (c.name));
        EXPECT_FLOAT_EQ (c.defaultValue, processor.getParameterValue (c.parameterId));
        EXPECT_EQ (juce::String ("Edit Tarvel"), processor.getUndoDescription());

        processor.setParameterValue (c.parameterId, c.movedTo);
        // Alt with the left button held does the same reset.
        click (knob (c.name), juce::ModifierKeys::altModifier);
        EXPECT_FLOAT_EQ (c.defaultValue, processor.getParameterValue (c.parameterId));
    }
}

TEST_F (PanelFixture, KnobsTakeTheirParametersRanges)
{
    // Minimum, maximum and starting value of each knob.
    const std::tuple<const char*, double, double, double> ranges[] = {
        { "Width", 0.0, 200.0, 100.0 }, { "Mono Bass Cutoff", 40.0, 400.0, 120.0 },
        { "Balance", -100.0, 100.0, 0.0 }, { "Output", -18.0, 12.0, 0.0 },
    };

    for (const auto& [name, minimum, maximum, initial] : ranges)
    {
        auto& k = knob (name);
        EXPECT_DOUBLE_EQ (minimum, k.getMinimum()) << name;
        EXPECT_DOUBLE_EQ (maximum, k.getMaximum()) << name;
        EXPECT_NEAR (initial, k.getValue(), 1.0e-4) << name;
    }

    // The travel is skewed: on a linear 40 to 400 range the middle would be 220 Hz.
    EXPECT_NEAR (0.5, knob ("Mono Bass Cutoff").valueToProportionOfLength (120.0), 1.0e-4) << "120 Hz sits mid-travel";
}

TEST_F (PanelFixture, RefreshesEveryThirtyThreeMilliseconds)
{
    EXPECT_TRUE (panel.isTimerRunning());
    // 33 ms between refreshes, about 30 a second.
    EXPECT_EQ (33, panel.getTimerInterval());
}
