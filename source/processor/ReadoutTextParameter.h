#pragma once

#include "panel/KnobValueText.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** A knob's parameter as a host shows and types it in the texts of the panel's readouts
    ("150%", "90 Hz", "L 30", "-3.0 dB"). A text the readouts refuse leaves the value as it is,
    as typing it into a readout does: a host that asks what it means gets the current value. */
class ReadoutTextParameter : public juce::AudioParameterFloat
{
public:
    ReadoutTextParameter (const juce::ParameterID& parameterId, const juce::String& parameterName,
                          juce::NormalisableRange<float> valueRange, float defaultValue, KnobValueText::Knob knob);

    juce::String getText (float normalisedValue, int maximumLength) const override;
    float getValueForText (const juce::String& text) const override;

private:
    const KnobValueText::Knob knob;
};
