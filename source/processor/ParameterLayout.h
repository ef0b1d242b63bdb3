#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** How a host shows a knob's value as text and reads it back. */
enum class ParameterTexts
{
    framework,   // the framework's number for the parameter's step ("150.00")
    readouts     // the panel's readouts: "150%", "90 Hz", "L 30", "-3.0 dB", typed as there
};

/** Builds the parameters of the parameter table, in host order. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout (ParameterTexts = ParameterTexts::framework);
