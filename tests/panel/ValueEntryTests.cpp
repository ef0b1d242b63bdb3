/*
 * Tests the readouts under the knobs: how each knob formats its value, how typed text is parsed,
 * clamped and applied as a single undo step, which texts are refused without touching the
 * parameter, and how readout colours follow power and Mono Bass. KnobRef ties a knob's display
 * name, its parameter id and its KnobValueText kind together, so one table of cases can drive the
 * readout lookup, the processor and the parser. Start values are set directly on the processor,
 * typed text goes through the fixture's typeInto, and the undo history is checked after each
 * entry.
 */
#include "PanelFixture.h"

namespace id = ParameterIds;

namespace
{
    // Lets one case table reach the same knob three ways: by the name its readout and slider are
    // looked up by, by the parameter id, and by the parser kind.
    struct KnobRef
    {
        const char* name;
        const char* parameterId;
        KnobValueText::Knob kind;
    };

    const KnobRef widthKnob { "Width", id::width, KnobValueText::Knob::width };
    const KnobRef cutoffKnob { "Mono Bass Cutoff", id::monoBassFreq, KnobValueText::Knob::cutoff };
    const KnobRef balanceKnob { "Balance", id::balance, KnobValueText::Knob::balance };
    const KnobRef outputKnob { "Output", id::output, KnobValueText::Knob::output };
}

TEST_F (PanelFixture, ReadoutsShowEachKnobsValueInItsOwnFormat)
{
    struct Case
    {
        KnobRef knob;
        float value;
        const char* text;
    };

    // The cases pin down the rounding: width drops ".0" at 10 and 100 but keeps it at 0 and keeps
    // two decimals at 123.45; cutoff shows 119.7 as 120 Hz; balance within half a unit of zero
    // reads CENTER while 0.5 rounds up to R 1; output shows a sign and one decimal in every case
    // here.
    const Case cases[] = {
        { widthKnob, 5.5f, "5.5%" },         { widthKnob, 0.0f, "0.0%" },         { widthKnob, 100.0f, "100%" },
        { widthKnob, 123.45f, "123.45%" },   { widthKnob, 10.0f, "10%" },         { cutoffKnob, 120.0f, "120 Hz" },
        { cutoffKnob, 119.7f, "120 Hz" },    { cutoffKnob, 40.0f, "40 Hz" },      { balanceKnob, 0.0f, "CENTER" },
        { balanceKnob, -0.49f, "CENTER" },   { balanceKnob, -25.0f, "L 25" },     { balanceKnob, 0.5f, "R 1" },
        { balanceKnob, 100.0f, "R 100" },    { outputKnob, 0.0f, "+0.0 dB" },     { outputKnob, -3.5f, "-3.5 dB" },
        { outputKnob, 12.0f, "+12.0 dB" },   { outputKnob, -18.0f, "-18.0 dB" },
    };

    for (const auto& c : cases)
    {
        processor.setParameterValue (c.knob.parameterId, c.value);
        EXPECT_EQ (juce::String (c.text), readout (c.knob.name).getText()) << c.knob.name << " at " << c.value;
        // formatValueText must give the same text the readout shows, so both paths share one
        // format.
        EXPECT_EQ (juce::String (c.text), panel.formatValueText (knob (c.knob.name))) << c.knob.name << " at " << c.value;

        const auto readBack = KnobValueText::parse (c.knob.kind, c.text);
        ASSERT_TRUE (readBack.has_value()) << c.text << " reads back";
        // The shown text must parse back to within 0.5 of the value, the most the rounding allows:
        // 119.7 shows as 120 Hz and reads back as 120.
        EXPECT_NEAR (c.value, *readBack, 0.5) << c.text << " reads back as the value it shows";
    }
}

TEST_F (PanelFixture, TypedValuesAreReadClampedAndShown)
{
    struct Case
    {
        KnobRef knob;
        float startValue;
        const char* typed;
        float expectedValue;
        const char* shown;
    };

    // Out-of-range entries are clamped: 30 dB output becomes +12.0 dB, 10 Hz cutoff becomes 40 Hz,
    // 250% width becomes 200% and -5 becomes 0.0%. For balance a bare number means right and a
    // negative one means left, and -12.5 shows as L 13.
    const Case cases[] = {
        { outputKnob, 0.0f, "-6", -6.0f, "-6.0 dB" },
        { outputKnob, 0.0f, "30", 12.0f, "+12.0 dB" },
        { outputKnob, 0.0f, "+3.26 dB", 3.26f, "+3.3 dB" },
        { balanceKnob, 0.0f, "l 30", -30.0f, "L 30" },
        { balanceKnob, 0.0f, "30", 30.0f, "R 30" },
        { balanceKnob, 0.0f, "30l", -30.0f, "L 30" },
        { balanceKnob, 0.0f, "R 40", 40.0f, "R 40" },
        { balanceKnob, 0.0f, "-12.5", -12.5f, "L 13" },
        { balanceKnob, 25.0f, "center", 0.0f, "CENTER" },
        { balanceKnob, 25.0f, " Centre ", 0.0f, "CENTER" },
        { balanceKnob, 25.0f, "c", 0.0f, "CENTER" },
        { balanceKnob, -25.0f, "C", 0.0f, "CENTER" },
        { cutoffKnob, 120.0f, "150 Hz", 150.0f, "150 Hz" },
        { cutoffKnob, 120.0f, "10", 40.0f, "40 Hz" },
        { cutoffKnob, 120.0f, "123.44", 123.4f, "123 Hz" },
        { cutoffKnob, 120.0f, " 90hz ", 90.0f, "90 Hz" },
        { widthKnob, 100.0f, "150 %", 150.0f, "150%" },
        { widthKnob, 100.0f, ".5", 0.5f, "0.5%" },
        { outputKnob, 0.0f, "-3db", -3.0f, "-3.0 dB" },
        { widthKnob, 100.0f, "250%", 200.0f, "200%" },
        { widthKnob, 100.0f, "-5", 0.0f, "0.0%" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.knob.name) + " typed '" + c.typed + "'");
        processor.setParameterValue (c.knob.parameterId, c.startValue);
        processor.setCurrentPresetInfo ({}, false, false);

        typeInto (readout (c.knob.name), c.typed);

        EXPECT_NEAR (c.expectedValue, processor.getParameterValue (c.knob.parameterId), 1.0e-4);
        EXPECT_EQ (juce::String (c.shown), readout (c.knob.name).getText());
        // Every accepted entry shares one undo description, and a single undo brings back the
        // start value, so each entry is one step.
        EXPECT_EQ (juce::String ("Edit Tarvel Value"), processor.getUndoDescription());

        processor.undo();
        EXPECT_NEAR (c.startValue, processor.getParameterValue (c.knob.parameterId), 1.0e-4) << "one step undoes it";
    }
}

TEST_F (PanelFixture, TextsThatAreNotWhollyAValueLeaveTheKnobAlone)
{
    struct Case
    {
        KnobRef knob;
        float startValue;
        const char* typed;
    };

    // Each of these once became another number: letters and exponents were dropped ("1e2" was 12).
    const Case cases[] = {
        { widthKnob, 20.0f, "abc" },
        { widthKnob, 20.0f, "1e2" },
        { widthKnob, 20.0f, "12abc34" },
        { widthKnob, 20.0f, "1.2.3" },
        { widthKnob, 20.0f, "150%%" },
        { widthKnob, 20.0f, "--5" },
        { widthKnob, 20.0f, "" },
        { cutoffKnob, 50.0f, "1.2k" },
        { cutoffKnob, 50.0f, "90 kHz" },
        { cutoffKnob, 50.0f, "Hz" },
        { balanceKnob, 20.0f, "L30R" },
        { balanceKnob, 20.0f, "R-40" },
        { balanceKnob, 20.0f, "L" },
        { balanceKnob, 20.0f, "LEFT 30" },
        { outputKnob, 7.0f, "-3 dBFS" },
        { outputKnob, 7.0f, "loud" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.knob.name) + " typed '" + c.typed + "'");
        processor.setParameterValue (c.knob.parameterId, c.startValue);
        const auto shownBefore = readout (c.knob.name).getText();

        // The parser must refuse the text on its own, apart from the readout.
        EXPECT_FALSE (KnobValueText::parse (c.knob.kind, c.typed).has_value());
        typeInto (readout (c.knob.name), c.typed);

        EXPECT_FLOAT_EQ (c.startValue, processor.getParameterValue (c.knob.parameterId));
        EXPECT_EQ (shownBefore, readout (c.knob.name).getText());
        // With the start value set directly beforehand, a false canUndo shows that typing recorded
        // nothing, not even a step to the same value.
        EXPECT_FALSE (processor.canUndo());
    }
}

TEST_F (PanelFixture, TypingTheValueAlreadySetRecordsNoStep)
{
    typeInto (readout ("Output"), "0");
    typeInto (readout ("Balance"), "c");
    // 100.00005 is within a ten-thousandth of 100 but is not exactly 100; the test expects it to
    // count as the value already set.
    typeInto (readout ("Width"), "100.00005");

    EXPECT_FALSE (processor.canUndo());
    EXPECT_EQ (juce::String ("+0.0 dB"), readout ("Output").getText());
}

TEST_F (PanelFixture, EscapeOrAnUntouchedReadoutLeavesARoundedValueAlone)
{
    processor.setParameterValue (id::monoBassFreq, 119.7f);
    auto& cutoff = readout ("Mono Bass Cutoff");
    ASSERT_EQ (juce::String ("120 Hz"), cutoff.getText());

    // Escape throws away the typed 300, and typing back exactly the shown text "120 Hz" must leave
    // 119.7 in place instead of rounding it to 120.
    typeInto (cutoff, "300", juce::KeyPress::escapeKey);
    typeInto (cutoff, "120 Hz");

    EXPECT_NEAR (119.7f, processor.getParameterValue (id::monoBassFreq), 1.0e-4);
    EXPECT_FALSE (processor.canUndo());
    EXPECT_EQ (juce::String ("120 Hz"), cutoff.getText());

    typeInto (cutoff, "120");
    EXPECT_FLOAT_EQ (120.0f, processor.getParameterValue (id::monoBassFreq)) << "typing the number itself sets it";
}

TEST_F (PanelFixture, ReadoutsKeepWhatIsBeingTypedWhileTheKnobMoves)
{
    auto& width = readout ("Width");
    width.showEditor();
    // Passing false means setting the text sends no change notification, so the editor holds "15"
    // as if it had been typed.
    width.getCurrentTextEditor()->setText ("15", false);

    processor.setParameterValue (id::width, 150.0f);
    // While the editor is open, a knob change must not overwrite the text being typed.
    EXPECT_EQ (juce::String ("15"), width.getCurrentTextEditor()->getText());

    width.getCurrentTextEditor()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // Lets any update queued after Return run before the checks.
    deliverPendingMessages();
    EXPECT_FLOAT_EQ (15.0f, processor.getParameterValue (id::width));
    EXPECT_EQ (juce::String ("15%"), width.getText());
}

TEST_F (PanelFixture, ReadoutTextFadesWithPowerAndMonoBass)
{
    const auto alphaOf = [this] (const char* name) {
        return readout (name).findColour (juce::Label::textColourId).getAlpha();
    };

    // Called directly to set up the starting colours; later changes reach the readouts through
    // timerCallback.
    panel.updateValueLabelColours();
    EXPECT_EQ (255, alphaOf ("Width"));
    // 55% of 255 is 140.25, which rounds to 140.
    EXPECT_EQ (140, alphaOf ("Mono Bass Cutoff")) << "55 % while Mono Bass is off";

    processor.setParameterValue (id::monoBassEnabled, 1.0f);
    panel.timerCallback();
    EXPECT_EQ (255, alphaOf ("Mono Bass Cutoff"));

    processor.setParameterValue (id::power, 0.0f);
    panel.timerCallback();
    for (const auto* name : { "Width", "Mono Bass Cutoff", "Balance", "Output" })
        EXPECT_EQ (0, alphaOf (name)) << name;
}
