#pragma once

#include "panel/MeterBallistics.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

/** What the command line asked tarvel-snapshot to picture. */
struct SnapshotOptions
{
    int width = 914;
    int height = 749;
    std::vector<std::pair<juce::String, float>> settings;   // parameter ID and plain value, in order given
    std::optional<MeterReadings> meters;
    bool panelOnly = false;
    juce::StringArray presetsToSave;                          // saved as user presets, in order given
    juce::String presetToLoad;                                // a factory or user preset, loaded after the saves
    juce::String openMenu;                                    // "presets", "settings" or empty
    juce::File output;
    bool showHelp = false;

    /** Parses argv; on failure returns false with a one-line reason in error. */
    static bool parse (const juce::StringArray& args, SnapshotOptions& result, juce::String& error);

    static juce::String usage();
};
