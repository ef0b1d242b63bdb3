#pragma once

#include "presets/PluginStorage.h"

#include <utility>
#include <vector>

/** The presets tarvel-render can apply: the built-in table and the user's preset library.
    A host cannot ask a VST3 plug-in to load one of its presets, so a preset becomes the
    parameter values it sets. Power and output are never among them: as in the plug-in,
    a preset keeps the bypass state and the gain. */
class PresetCatalogue
{
public:
    using ParameterValues = std::vector<std::pair<juce::String, float>>;   // parameter ID, plain value

    explicit PresetCatalogue (PluginStorage presetStorage);

    /** The values a preset sets: a factory preset when the name is one exactly, else the
        user preset of that name. On failure returns false with a one-line reason that
        lists the available presets. */
    bool findValues (const juce::String& name, ParameterValues& values, juce::String& error) const;

    /** Every preset name, factory ones first, one a line. */
    juce::String describe() const;

private:
    PluginStorage storage;

    juce::String describeOnOneLine() const;
};
