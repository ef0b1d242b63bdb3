/*
 * Converts knob values to display text and back for four knobs chosen by parameter id. format
 * builds a string for each knob. parse trims and upper-cases the typed text, then accepts a plain
 * number, optionally followed by the knob's unit, or for balance a side letter or centre word.
 * acceptedForms gives the matching hint. parse returns nullopt for anything else and does no range
 * check.
 */
#include "KnobValueText.h"

#include "processor/ParameterIds.h"

namespace
{
    juce::String roundedToWhole (double value)
    {
        // Halfway values round away from zero, so 2.5 gives "3" and -2.5 gives "-3".
        return juce::String (std::lround (value));
    }

    /** A decimal number with an optional sign and point, e.g. "-3", "+2.5", ".5", "40."; no
        exponent, no thousands separator. */
    std::optional<double> plainNumber (const juce::String& text)
    {
        const auto hasSign = text.startsWithChar ('+') || text.startsWithChar ('-');
        const auto digits = hasSign ? text.substring (1) : text;

        // This rejects empty text, a lone ".", "1.2.3", "1e3" and "1,000". For example, "+.5"
        // passes and gives 0.5.
        if (! digits.containsOnly ("0123456789.") || ! digits.containsAnyOf ("0123456789")
            || digits.indexOfChar ('.') != digits.lastIndexOfChar ('.'))
            return std::nullopt;

        const auto value = text.getDoubleValue();
        // A long enough string of digits can still overflow to infinity, which is rejected here.
        return std::isfinite (value) ? std::optional<double> (value) : std::nullopt;
    }

    /** A plain number, alone or followed by the knob's unit (text already in upper case). */
    std::optional<double> numberWithUnit (const juce::String& text, const juce::String& unit)
    {
        // The unit is stripped only at the end, with any space before it, so "150 %" and "90HZ"
        // pass, but "%150" does not.
        return plainNumber (text.endsWith (unit) ? text.dropLastCharacters (unit.length()).trimEnd() : text);
    }

    /** "C", "CENTER", "CENTRE"; "L 30", "30L", "R 30", "30 R"; or a plain number, negative
        to the left (text already in upper case). */
    std::optional<double> balanceValue (const juce::String& text)
    {
        if (text == "C" || text == "CENTER" || text == "CENTRE")
            return 0.0;

        for (const auto side : { juce::juce_wchar ('L'), juce::juce_wchar ('R') })
        {
            const auto sign = side == 'L' ? -1.0 : 1.0;
            // "L30" leaves "30", which gives -30, and "30 R" leaves "30", which gives 30. A bare
            // "L" leaves nothing and falls through.
            const auto rest = text.startsWithChar (side) ? text.substring (1).trimStart()
                            : text.endsWithChar (side)   ? text.dropLastCharacters (1).trimEnd()
                                                         : juce::String();
            // The side gives the sign, so a number of its own sign would contradict it.
            if (rest.isNotEmpty() && ! rest.startsWithChar ('+') && ! rest.startsWithChar ('-'))
                if (const auto amount = plainNumber (rest))
                    return sign * *amount;
        }

        // A number without a side letter keeps its own sign, so "-20" means 20 to the left. "L -3"
        // fails both here and above.
        return plainNumber (text);
    }
}

std::optional<KnobValueText::Knob> KnobValueText::forParameter (const juce::String& parameterId)
{
    if (parameterId == ParameterIds::width)
        return Knob::width;
    if (parameterId == ParameterIds::monoBassFreq)
        return Knob::cutoff;
    if (parameterId == ParameterIds::balance)
        return Knob::balance;
    if (parameterId == ParameterIds::output)
        return Knob::output;
    return std::nullopt;
}

juce::String KnobValueText::format (Knob knob, double value)
{
    switch (knob)
    {
        case Knob::width:
            // Values below 10 show one decimal, so 5 gives "5.0%".
            return (value < 10.0 ? juce::String (value, 1) : juce::String (value)) + "%";

        case Knob::cutoff:
            return roundedToWhole (value) + " Hz";

        case Knob::balance:
            // The same 0.5 threshold as the rounding below, so 0.4 shows "CENTER" while 0.6 shows
            // "R 1" rather than "R 0".
            if (std::abs (value) < 0.5)
                return "CENTER";
            return (value < 0.0 ? "L " : "R ") + roundedToWhole (std::abs (value));

        case Knob::output:
            // Zero and positive values get a plus sign, so 3 shows "+3.0 dB".
            return (value >= 0.0 ? "+" : "") + juce::String (value, 1) + " dB";
    }

    // Reached only for a value outside the enumerators.
    jassertfalse;
    return {};
}

std::optional<double> KnobValueText::parse (Knob knob, const juce::String& typedText)
{
    // Trimming and upper-casing here let every helper compare against upper-case units and words.
    const auto text = typedText.trim().toUpperCase();

    switch (knob)
    {
        case Knob::width: return numberWithUnit (text, "%");
        case Knob::cutoff: return numberWithUnit (text, "HZ");
        case Knob::balance: return balanceValue (text);
        case Knob::output: return numberWithUnit (text, "DB");
    }

    jassertfalse;
    return std::nullopt;
}

juce::String KnobValueText::acceptedForms (Knob knob)
{
    switch (knob)
    {
        case Knob::width: return "a number of percent, e.g. 150 or 150%";
        case Knob::cutoff: return "a number of hertz, e.g. 90 or 90Hz";
        case Knob::balance: return "CENTER, L or R with a number (L30, R 15), or a number (negative is left)";
        case Knob::output: return "a number of decibels, e.g. -3 or -3dB";
    }

    jassertfalse;
    return {};
}
