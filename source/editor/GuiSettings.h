#pragma once

#include "processor/ProductConfig.h"

#include <juce_data_structures/juce_data_structures.h>

/** The per-user settings file beside the user presets: whether the chosen display size
    becomes the default, and that default. A missing, unreadable or damaged file reads as
    the defaults and is left as it is; the file is written only when a value changes, and a
    damaged file then gives way to one holding the values set since it was opened.

    The framework's properties-file reader takes more than the XML this file is written
    as: binary and compressed forms whose strings it decodes without checking, and document
    type declarations that make it read other files; and its XML parser loops forever on
    some broken documents. So it is only given a file that holds well-formed XML.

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
    bool replaceDamagedFile();

    ProductConfig config;
    juce::ApplicationProperties properties;

    // Holds the values of this session in place of a damaged file, which it never reads or writes.
    std::unique_ptr<juce::PropertiesFile> standInForDamagedFile;
    bool fileChecked = false;
    bool initialised = false;
};
