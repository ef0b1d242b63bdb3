#pragma once

#include "ClapEventLists.h"
#include "ClapHost.h"
#include "ClapModule.h"
#include "ClapParameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

/** A CLAP plug-in hosted as a DAW hosts it, behind the framework's plug-in instance interface
    so that the VST3, LV2 and CLAP paths of a host share everything above loading.

    The plug-in is activated by prepareToPlay and deactivated by releaseResources; the thread
    that calls processBlock is its audio thread, every other call belongs on the message
    thread. Parameter values the host sets reach the plug-in as events: with the next block
    while it is active, through the parameter flush at once (or, from another thread, on the
    message thread soon after) while it is not. Its buses are the ports it declares, fixed. */
class ClapPluginInstance final : public juce::AudioPluginInstance,
                                 private ClapHost::Client,
                                 private ClapOutputEvents::Receiver,
                                 private juce::AsyncUpdater
{
public:
    /** Makes, initialises and describes one plug-in of the module; on failure returns nullptr
        and says why. Message thread only. */
    static std::unique_ptr<ClapPluginInstance> create (std::shared_ptr<ClapModule>, const clap_plugin_descriptor&,
                                                       ClapHost::Options, juce::String& error);

    ~ClapPluginInstance() override;

    const clap_plugin& getPlugin() const noexcept { return *plugin; }
    const clap_plugin_descriptor& getDescriptor() const noexcept { return *plugin->desc; }
    const ClapHost& getHost() const noexcept { return *host; }
    juce::StringArray getFeatures() const;
    bool isActive() const noexcept { return active; }

    /** One of the plug-in's extensions, or nullptr. */
    template <typename Extension>
    const Extension* getExtension (const char* id) const
    {
        return static_cast<const Extension*> (plugin->get_extension (plugin, id));
    }

    void fillInPluginDescription (juce::PluginDescription&) const override;
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using AudioPluginInstance::processBlock;
    double getTailLengthSeconds() const override;
    bool isBusesLayoutSupported (const BusesLayout&) const override;

    bool acceptsMidi() const override { return acceptsNotes; }
    bool producesMidi() const override { return producesNotes; }

    bool hasEditor() const override;
    juce::AudioProcessorEditor* createEditor() override;

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    /** The plug-in's own state stream, as it saved it. */
    void getStateInformation (juce::MemoryBlock&) override;
    /** Hands the plug-in a state stream; the parameters then show what it holds. */
    void setStateInformation (const void* data, int sizeInBytes) override;

private:
    struct Ports
    {
        juce::String inputName, outputName;
        int numInputChannels = 0, numOutputChannels = 0;
    };

    ClapPluginInstance (std::shared_ptr<ClapModule>, std::unique_ptr<ClapHost>, const clap_plugin*, const Ports&);

    static Ports readPorts (const clap_plugin&);
    static BusesProperties busesFor (const Ports&);

    void addParameters();
    void parameterSetByHost();
    void flushParameterChanges();
    void addPendingParameterChanges (ClapInputEvents&) noexcept;
    void readParameterValues();

    void pluginRequestedCallback() override;
    void pluginRequestedFlush() override;
    void pluginRescannedParameters (clap_param_rescan_flags) override;
    bool pluginRequestedResize (uint32_t width, uint32_t height) override;
    void pluginTimerFired (clap_id timerId) override;
    void receive (const clap_event_header&) noexcept override;
    void handleAsyncUpdate() override;

    std::shared_ptr<ClapModule> module;
    std::unique_ptr<ClapHost> host;
    const clap_plugin* plugin;
    const clap_plugin_params* params = nullptr;
    const Ports ports;
    bool acceptsNotes = false, producesNotes = false;

    std::vector<ClapParameter*> clapParameters;   // owned by the processor, in the plug-in's order

    std::atomic<bool> active { false }, callbackRequested { false };
    bool processing = false, flushing = false;
    int maximumFrames = 0;
    juce::int64 steadyTime = 0;
    std::vector<float*> channelPointers;

    ClapInputEvents processEvents, flushEvents;
    ClapOutputEvents outputEvents { *this };
};
