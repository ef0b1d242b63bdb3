#pragma once

#include "processor/ProductConfig.h"

#include <juce_data_structures/juce_data_structures.h>

/** The per-user settings file beside the user presets: whether the chosen display size
    becomes the default, and that default. A missing, unreadable or damaged file reads as
    the defaults and is left as it is; the file is written only when a value changes.

    Until initialise has found the per-user data folder every operation does nothing and
    answers with its fallback. */
class GuiSettings
{
public:
    static constexpr const char* autoSaveKey = "guiScaleAutoSaveEnabled";
    static constexpr const char* defaultScaleKey = "defaultGuiScalePreset";

    /** Points the settings at the file of this product and version; the file is read on
        first use. */
    void initialise (const ProductConfig&);

    /** The open settings file, or nullptr when there is none. */
    juce::PropertiesFile* getUserSettings();

    bool isAutoSaveEnabled();
    bool setAutoSaveEnabled (bool shouldBeEnabled);

    /** The stored default display size as one of "50", "75", "100", "125", "150". */
    juce::String getDefaultScaleString (const juce::String& fallback);
    bool setDefaultScaleString (const juce::String& scale);

    /** Trimmed and lower-cased; one of the five size strings, else "100". */
    static juce::String normaliseScaleString (const juce::String& scale);

private:
    bool store (const char* key, const juce::String& value);

    ProductConfig config;
    juce::ApplicationProperties properties;
    bool initialised = false;
};
