#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Builds the parameters of the parameter table, in host order. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
