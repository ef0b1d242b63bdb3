#include "ReadoutTextParameter.h"

ReadoutTextParameter::ReadoutTextParameter (const juce::ParameterID& id, const juce::String& name,
                                            juce::NormalisableRange<float> range, float defaultValue,
                                            KnobValueText::Knob knobOfParameter)
    : juce::AudioParameterFloat (id, name, range, defaultValue), knob (knobOfParameter)
{
}

juce::String ReadoutTextParameter::getText (float normalisedValue, int maximumLength) const
{
    const auto text = KnobValueText::format (knob, static_cast<double> (convertFrom0to1 (normalisedValue)));
    return maximumLength > 0 ? text.substring (0, maximumLength) : text;
}

float ReadoutTextParameter::getValueForText (const juce::String& text) const
{
    if (const auto value = KnobValueText::parse (knob, text))
        return convertTo0to1 (static_cast<float> (*value));

    return getValue();
}
