#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** A VST3 or LV2 bundle or a CLAP file loaded the way a DAW loads it: through JUCE's plug-in
    hosting, or for CLAP through this project's own host (ClapPluginFormat). */
class HostedPlugin
{
public:
    /** Loads the first plug-in in a .vst3, .lv2 or .clap; on failure returns nullptr and says why.
        An LV2 host finds plug-ins by URI and reads the standard LV2 folders (~/.lv2, /usr/lib/lv2)
        first, so another copy with the same URI there is an error rather than silently loaded. */
    static std::unique_ptr<HostedPlugin> load (const juce::File& bundle, double sampleRate, int blockSize,
                                               juce::String& error);

    juce::AudioPluginInstance& getInstance() noexcept { return *instance; }
    const juce::PluginDescription& getDescription() const noexcept { return description; }

    /** The host-side parameter behind one of the plug-in's string IDs, or nullptr. */
    juce::AudioProcessorParameter* findParameter (const juce::String& parameterId) const;

    /** Sets a parameter from text: a number, or a knob value as the editor shows it ("150%",
        "-3 dB", "90Hz", "L30"), or "on"/"off" for a switch.
        Returns an empty string on success, else a one-line reason. */
    juce::String setPlainValue (const juce::String& parameterId, const juce::String& text);

    /** Sets a parameter from a plain value the way the plug-in's own preset loading does:
        clamped and snapped to the parameter's range, a switch on from 0.5 up.
        Returns an empty string on success, else a one-line reason. */
    juce::String setPlainValue (const juce::String& parameterId, float plainValue);

    /** Puts the plug-in into a mono/mono or stereo/stereo layout. */
    bool setChannelCount (int numChannels);

    static bool isSwitch (const juce::AudioProcessorParameter& parameter);

    /** The URI of the plug-in an LV2 bundle's manifest declares, or an empty string. */
    static juce::String findLv2PluginUri (const juce::File& bundle);

private:
    HostedPlugin (std::unique_ptr<juce::AudioPluginInstance>, juce::PluginDescription);

    /** A bundle other than the given one, in one of the folders, declaring the same URI. */
    static juce::File findOtherLv2Bundle (const juce::String& uri, const juce::File& bundle,
                                          const juce::FileSearchPath& folders);

    juce::String getHostParameterId (const juce::String& parameterId) const;

    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::PluginDescription description;
};
