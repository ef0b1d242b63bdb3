#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The readout text of each knob's value, and how a typed text is read back as a value. */
class KnobValueText
{
public:
    enum class Knob
    {
        width,
        cutoff,
        balance,
        output
    };

    /** The knob of a parameter ID; none for a switch or an unknown ID. */
    static std::optional<Knob> forParameter (const juce::String& parameterId);

    /** "5.5%", "100%", "120 Hz", "CENTER", "L 25", "+0.0 dB", "-3.5 dB". */
    static juce::String format (Knob, double value);

    /** The value a typed text asks for, not yet limited to the knob's range. Units, signs
        such as "+" and other letters are dropped; text without a number reads as 0. For
        the balance knob "C", "CENTER" or "CENTRE" mean 0, an "L" makes the value negative
        and an "R" positive (the "R" wins when both are there). */
    static double parse (Knob, const juce::String& typedText);
};
