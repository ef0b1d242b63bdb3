/*
 * Gives a float parameter the texts of the panel readouts. Values are converted into the knob's
 * real range before formatting, and typed values are converted back to 0..1 after parsing.
 */
#include "ReadoutTextParameter.h"

ReadoutTextParameter::ReadoutTextParameter (const juce::ParameterID& parameterId, const juce::String& parameterName,
                                            juce::NormalisableRange<float> valueRange, float defaultValue,
                                            KnobValueText::Knob knobOfParameter)
    : juce::AudioParameterFloat (parameterId, parameterName, valueRange, defaultValue), knob (knobOfParameter)
{
}

juce::String ReadoutTextParameter::getText (float normalisedValue, int maximumLength) const
{
    const auto text = KnobValueText::format (knob, static_cast<double> (convertFrom0to1 (normalisedValue)));
    // A positive maximumLength cuts the text; zero or less keeps it whole.
    return maximumLength > 0 ? text.substring (0, maximumLength) : text;
}

float ReadoutTextParameter::getValueForText (const juce::String& text) const
{
    if (const auto typed = KnobValueText::parse (knob, text))
        return convertTo0to1 (static_cast<float> (*typed));

    return convertTo0to1 (get());
}
