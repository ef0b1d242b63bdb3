#include "FuzzChecks.h"
#include "FuzzEnvironment.h"
#include "editor/GuiSettings.h"
#include "presets/PluginStorage.h"

#include <algorithm>

// The settings file holds whatever the user or another program put there: reading it
// yields one of the display sizes and leaves the file as it is, and a value stored
// afterwards reads back without losing the other one.

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzEnvironment::ensureInitialised();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto settingsFile = PluginStorage (ProductConfig()).getBaseDirectory().getChildFile ("Tarvel.settings");
    // An empty input leaves no file at all.
    FuzzChecks::require (settingsFile.getParentDirectory().createDirectory().wasOk() && settingsFile.replaceWithData (data, size),
                         "the fuzz input is written as the settings file");

    const juce::StringArray sizes { "50", "75", "100", "125", "150" };
    bool autoSave = false;
    juce::String storedScale;

    {
        GuiSettings settings;
        settings.initialise (ProductConfig());
        autoSave = settings.isAutoSaveEnabled();
        const auto scale = settings.getDefaultScaleString ("100");
        FuzzChecks::require (sizes.contains (scale), "the default display size read is one of the five");

        juce::MemoryBlock afterReading;
        settingsFile.loadFileAsData (afterReading);
        const auto* readBack = static_cast<const uint8_t*> (afterReading.getData());
        FuzzChecks::require (settingsFile.existsAsFile() == (size > 0)
                                 && std::equal (data, data + size, readBack, readBack + afterReading.getSize()),
                             "reading the settings leaves the file as it is");

        storedScale = scale == "75" ? "125" : "75";
        FuzzChecks::require (settings.setDefaultScaleString (storedScale), "a display size is stored");
    }

    GuiSettings reopened;
    reopened.initialise (ProductConfig());
    FuzzChecks::require (reopened.getDefaultScaleString ("100") == storedScale, "the stored display size reads back");
    FuzzChecks::require (reopened.isAutoSaveEnabled() == autoSave, "storing a display size keeps the auto-save choice");
    return 0;
}
