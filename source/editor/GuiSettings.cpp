#include "GuiSettings.h"

#include "presets/PluginStorage.h"

void GuiSettings::initialise (const ProductConfig& productConfig)
{
    config = productConfig;

    const auto folder = PluginStorage (config).getBaseDirectory();
    if (folder == juce::File())
        return;

    juce::PropertiesFile::Options options;
    options.applicationName = config.productName;
    options.filenameSuffix = ".settings";
    options.folderName = folder.getFullPathName();   // absolute, so it is used as it is on every system
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;

    properties.setStorageParameters (options);
    initialised = true;
}

juce::PropertiesFile* GuiSettings::getUserSettings()
{
    return initialised ? properties.getUserSettings() : nullptr;
}

bool GuiSettings::isAutoSaveEnabled()
{
    if (auto* file = getUserSettings())
        return file->getIntValue (autoSaveKey, 0) != 0;

    return false;
}

bool GuiSettings::setAutoSaveEnabled (bool shouldBeEnabled)
{
    return store (autoSaveKey, shouldBeEnabled ? "1" : "0");
}

juce::String GuiSettings::getDefaultScaleString (const juce::String& fallback)
{
    const auto normalisedFallback = normaliseScaleString (fallback);

    if (auto* file = getUserSettings())
        return normaliseScaleString (file->getValue (defaultScaleKey, normalisedFallback));

    return normalisedFallback;
}

bool GuiSettings::setDefaultScaleString (const juce::String& scale)
{
    return store (defaultScaleKey, normaliseScaleString (scale));
}

juce::String GuiSettings::normaliseScaleString (const juce::String& scale)
{
    const auto normalised = scale.trim().toLowerCase();
    return juce::StringArray { "50", "75", "100", "125", "150" }.contains (normalised) ? normalised : juce::String ("100");
}

bool GuiSettings::store (const char* key, const juce::String& value)
{
    auto* file = getUserSettings();
    if (file == nullptr)
        return false;

    // The file object marks itself for saving only when the value really changes.
    file->setValue (key, value);
    return file->saveIfNeeded();
}
