#include "GuiSettings.h"

#include "presets/PluginStorage.h"
#include "presets/StrictXmlParser.h"

namespace
{
    /** Missing, or a well-formed XML document; a folder in the file's place is never read. */
    bool isSafeToRead (const juce::File& file)
    {
        // A missing file has nothing to parse, so it counts as readable.
        return ! file.existsAsFile() || StrictXmlParser::parse (file) != nullptr;
    }
}

void GuiSettings::initialise (const ProductConfig& productConfig)
{
    config = productConfig;

    const auto folder = PluginStorage (config).getBaseDirectory();
    // No base directory leaves initialised false, so every operation returns its fallback.
    if (folder == juce::File())
        return;

    juce::PropertiesFile::Options options;
    options.applicationName = config.productName;
    options.filenameSuffix = ".settings";
    options.folderName = folder.getFullPathName();   // absolute, so it is used as it is on every system
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    // Changes are also saved on a three-second timer, besides the explicit saveIfNeeded in store.
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;

    properties.setStorageParameters (options);
    initialised = true;
}

juce::PropertiesFile* GuiSettings::getUserSettings()
{
    if (! initialised)
        return nullptr;

    // The check runs once per object, on first use rather than in initialise.
    if (! fileChecked)
    {
        fileChecked = true;
        const auto& options = properties.getStorageParameters();
        if (! isSafeToRead (options.getDefaultFile()))
            standInForDamagedFile = std::make_unique<juce::PropertiesFile> (juce::File(), options);
    }

    return standInForDamagedFile != nullptr ? standInForDamagedFile.get() : properties.getUserSettings();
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

    // The stored value is normalised too, so an edited or stale entry reads as "100".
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
    // " 125 " becomes "125"; "200" or an empty string becomes "100".
    return juce::StringArray { "50", "75", "100", "125", "150" }.contains (normalised) ? normalised : juce::String ("100");
}

bool GuiSettings::store (const char* key, const juce::String& value)
{
    auto* file = getUserSettings();
    if (file == nullptr)
        return false;

    // The file object marks itself for saving only when the value really changes.
    file->setValue (key, value);
    return file == standInForDamagedFile.get() ? replaceDamagedFile() : file->saveIfNeeded();
}

bool GuiSettings::replaceDamagedFile()
{
    // Once the damaged file is gone the framework opens the settings afresh, with nothing to read.
    if (! properties.getStorageParameters().getDefaultFile().deleteFile())
        return false;

    auto* file = properties.getUserSettings();
    file->addAllPropertiesFrom (*standInForDamagedFile);
    standInForDamagedFile.reset();
    return file->saveIfNeeded();
}
