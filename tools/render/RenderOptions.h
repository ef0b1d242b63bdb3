#pragma once

#include "SampleFormat.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

/** What the command line asked tarvel-render to do. */
struct RenderOptions
{
    juce::File plugin;
    juce::File input;           // none: render the demo signal
    juce::File output;
    int blockSize = 512;
    std::optional<SampleFormat> bits;   // none: keep the input's where the output type can hold it
    juce::String preset;        // none: the plug-in's defaults
    std::vector<std::pair<juce::String, juce::String>> settings;   // parameter ID, plain value text; in order given
    bool showHelp = false;
    bool listPresets = false;

    /** Parses argv; on failure returns false with a one-line reason in error. */
    static bool parse (const juce::StringArray& args, const juce::File& defaultPlugin,
                       RenderOptions& result, juce::String& error);

    static juce::String usage();

    /** Where the renderer looks for Tarvel.vst3 after its own folder, as the help text says it. */
    static juce::String defaultPluginPlaces();

    /** Whether two paths name the same file, through links of either kind. */
    static bool isSameFile (const juce::File& a, const juce::File& b);
};
