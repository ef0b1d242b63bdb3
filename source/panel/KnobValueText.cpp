#include "KnobValueText.h"

#include "processor/ParameterIds.h"

namespace
{
    juce::String roundedToWhole (double value)
    {
        return juce::String (std::lround (value));
    }

    double numberIn (const juce::String& text)
    {
        return text.retainCharacters ("0123456789.-").getDoubleValue();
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
            return (value < 10.0 ? juce::String (value, 1) : juce::String (value)) + "%";

        case Knob::cutoff:
            return roundedToWhole (value) + " Hz";

        case Knob::balance:
            if (std::abs (value) < 0.5)
                return "CENTER";
            return (value < 0.0 ? "L " : "R ") + roundedToWhole (std::abs (value));

        case Knob::output:
            return (value >= 0.0 ? "+" : "") + juce::String (value, 1) + " dB";
    }

    jassertfalse;
    return {};
}

double KnobValueText::parse (Knob knob, const juce::String& typedText)
{
    const auto text = typedText.trim().toUpperCase();

    if (knob != Knob::balance)
        return numberIn (text);

    if (text == "C" || text == "CENTER" || text == "CENTRE")
        return 0.0;

    auto value = numberIn (text);
    if (text.containsChar ('L'))
        value = -std::abs (value);
    if (text.containsChar ('R'))
        value = std::abs (value);
    return value;
}
