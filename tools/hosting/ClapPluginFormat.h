#pragma once

#include "ClapHost.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** CLAP as one more of the framework's plug-in formats, beside its VST3 and LV2 hosting: finds
    the plug-ins in a .clap file and makes ClapPluginInstance objects of them. */
class ClapPluginFormat final : public juce::AudioPluginFormat
{
public:
    explicit ClapPluginFormat (ClapHost::Options = {});

    static juce::String getFormatName() { return "CLAP"; }
    juce::String getName() const override { return getFormatName(); }

    void findAllTypesForFile (juce::OwnedArray<juce::PluginDescription>&, const juce::String& fileOrIdentifier) override;
    bool fileMightContainThisPluginType (const juce::String& fileOrIdentifier) override;
    juce::String getNameOfPluginFromIdentifier (const juce::String& fileOrIdentifier) override;
    bool pluginNeedsRescanning (const juce::PluginDescription&) override;
    bool doesPluginStillExist (const juce::PluginDescription&) override;
    bool canScanForPlugins() const override { return true; }
    bool isTrivialToScan() const override { return false; }
    juce::StringArray searchPathsForPlugins (const juce::FileSearchPath&, bool recursive, bool allowAsync) override;

    /** Where CLAP hosts look: the folders in CLAP_PATH, then the user's and the system's CLAP folder. */
    juce::FileSearchPath getDefaultLocationsToSearch() override;

private:
    bool requiresUnblockedMessageThreadDuringCreation (const juce::PluginDescription&) const override { return false; }
    void createPluginInstance (const juce::PluginDescription&, double initialSampleRate, int initialBufferSize,
                               PluginCreationCallback) override;

    ClapHost::Options options;
};
