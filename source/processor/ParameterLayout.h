#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Builds the eleven parameters in host order. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

/** The skew that puts 120 Hz at the middle of the Mono Bass Frequency range. */
float monoBassFrequencySkew();
