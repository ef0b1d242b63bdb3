#pragma once

#include <juce_core/juce_core.h>

/** The build's product constants. A plain value: every object that needs them keeps
    its own copy, so nothing shares or outlives them. */
struct ProductConfig
{
    juce::String productName { "Tarvel" };
    juce::String version { TARVEL_VERSION };
    juce::String companyFolderName { "KorvaneAudio" };

    float screenHeightFraction = 0.72f;
    float aspectRatio = 1.22f;
    float menuBarHeightRatio = 0.09f;
    float minimumWidth = 400.0f;
    float maximumWidth = 1500.0f;
};
