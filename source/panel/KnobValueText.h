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

    /** The value a typed text asks for, not yet limited to the knob's range, or nothing when
        the text is not wholly one of the knob's accepted forms (see acceptedForms): a text
        that cannot be read whole must not become another number ("1e2" is not 12, "1.2k" is
        not 1.2). Case and the spaces around the text and its unit do not matter. */
    static std::optional<double> parse (Knob, const juce::String& typedText);

    /** The forms parse accepts for a knob, as a user reads them in a message. */
    static juce::String acceptedForms (Knob);
};
