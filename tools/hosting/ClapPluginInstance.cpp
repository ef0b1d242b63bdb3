/*
 * Wraps one CLAP plug-in as a framework AudioPluginInstance. create builds a ClapHost, asks the
 * shared module's factory for the plug-in, runs init and reads the main audio ports, which fix the
 * buses for the instance's lifetime. The constructor then wraps the parameters and attaches the
 * host. prepareToPlay activates the plug-in, processBlock starts processing on its first call and
 * feeds the host's buffer in chunks, and releaseResources stops and deactivates it. Values the
 * host sets wait in each ClapParameter: while active they ride in the next block's events, and
 * otherwise they go through the params flush on the message thread, either directly or through
 * handleAsyncUpdate.
 */
#include "ClapPluginInstance.h"

#include "ClapEditor.h"
#include "ClapPluginFormat.h"

#include <clap/ext/audio-ports.h>
#include <clap/ext/note-ports.h>
#include <clap/ext/state.h>
#include <clap/ext/tail.h>
#include <clap/ext/timer-support.h>

#include <cstring>

namespace
{
    /** The plug-in's main port on one side: its name and channel count. */
    std::pair<juce::String, int> mainPort (const clap_plugin& plugin, const clap_plugin_audio_ports* ports, bool isInput)
    {
        // A missing audio-ports extension, or no port flagged main, yields an empty name and 0
        // channels, which later means no bus on that side.
        if (ports == nullptr)
            return {};

        for (uint32_t i = 0; i < ports->count (&plugin, isInput); ++i)
        {
            clap_audio_port_info info {};
            if (ports->get (&plugin, i, isInput, &info) && (info.flags & CLAP_AUDIO_PORT_IS_MAIN) != 0)
                return { juce::String::fromUTF8 (info.name), static_cast<int> (info.channel_count) };
        }

        return {};
    }

    int64_t writeToMemory (const clap_ostream* stream, const void* data, uint64_t size)
    {
        auto& memory = *static_cast<juce::MemoryOutputStream*> (stream->ctx);
        // Returning -1 tells the plug-in the write failed; otherwise the whole size counts as
        // written.
        return memory.write (data, static_cast<size_t> (size)) ? static_cast<int64_t> (size) : -1;
    }

    int64_t readFromMemory (const clap_istream* stream, void* buffer, uint64_t size)
    {
        auto& memory = *static_cast<juce::MemoryInputStream*> (stream->ctx);
        // The request is clamped to the int range that read takes. The count actually read comes
        // back, 0 once the data is used up.
        return memory.read (buffer, static_cast<int> (juce::jmin<uint64_t> (size, std::numeric_limits<int>::max())));
    }

    bool hasNotePort (const clap_plugin& plugin, bool isInput)
    {
        const auto* notePorts = static_cast<const clap_plugin_note_ports*> (plugin.get_extension (&plugin, CLAP_EXT_NOTE_PORTS));
        return notePorts != nullptr && notePorts->count (&plugin, isInput) > 0;
    }
}

std::unique_ptr<ClapPluginInstance> ClapPluginInstance::create (std::shared_ptr<ClapModule> module, const clap_plugin_descriptor& descriptor,
                                                                ClapHost::Options options, juce::String& error)
{
    JUCE_ASSERT_MESSAGE_THREAD

    auto host = std::make_unique<ClapHost> (options);
    const auto& factory = module->getFactory();
    // The host object exists before the plug-in, so the plug-in can be given its clap_host at
    // creation.
    const auto* plugin = factory.create_plugin (&factory, host->get(), descriptor.id);

    if (plugin == nullptr)
    {
        error = juce::String ("the module made no plug-in for ") + descriptor.id;
        return nullptr;
    }

    if (! plugin->init (plugin))
    {
        // A plug-in that fails init is destroyed at once, since no instance will own it.
        plugin->destroy (plugin);
        error = juce::String ("the plug-in ") + descriptor.id + " failed to initialise";
        return nullptr;
    }

    const auto ports = readPorts (*plugin);
    return std::unique_ptr<ClapPluginInstance> (new ClapPluginInstance (std::move (module), std::move (host), plugin, ports));
}

ClapPluginInstance::Ports ClapPluginInstance::readPorts (const clap_plugin& plugin)
{
    const auto* audioPorts = static_cast<const clap_plugin_audio_ports*> (plugin.get_extension (&plugin, CLAP_EXT_AUDIO_PORTS));
    const auto [inputName, numInputChannels] = mainPort (plugin, audioPorts, true);
    const auto [outputName, numOutputChannels] = mainPort (plugin, audioPorts, false);
    return { inputName, outputName, numInputChannels, numOutputChannels };
}

juce::AudioProcessor::BusesProperties ClapPluginInstance::busesFor (const Ports& ports)
{
    // Example: 1 channel becomes mono, 2 stereo, and 6 six discrete channels.
    const auto channelSet = [] (int channels) {
        return channels == 1 ? juce::AudioChannelSet::mono()
             : channels == 2 ? juce::AudioChannelSet::stereo()
                             : juce::AudioChannelSet::discreteChannels (channels);
    };

    BusesProperties buses;
    // A side with 0 channels gets no bus at all.
    if (ports.numInputChannels > 0)
        buses = buses.withInput (ports.inputName, channelSet (ports.numInputChannels));
    if (ports.numOutputChannels > 0)
        buses = buses.withOutput (ports.outputName, channelSet (ports.numOutputChannels));
    return buses;
}

// channelPointers is sized for the wider side, so 2 inputs and 6 outputs give 6 pointers, and
// processBlock only fills them in.
ClapPluginInstance::ClapPluginInstance (std::shared_ptr<ClapModule> moduleToKeep, std::unique_ptr<ClapHost> hostToKeep,
                                        const clap_plugin* made, const Ports& mainPorts)
    : AudioPluginInstance (busesFor (mainPorts)),
      module (std::move (moduleToKeep)),
      host (std::move (hostToKeep)),
      plugin (made),
      params (getExtension<clap_plugin_params> (CLAP_EXT_PARAMS)),
      ports (mainPorts),
      acceptsNotes (hasNotePort (*made, true)),
      producesNotes (hasNotePort (*made, false)),
      channelPointers (static_cast<size_t> (juce::jmax (mainPorts.numInputChannels, mainPorts.numOutputChannels)))
{
    addParameters();
    host->attach (*this);
}

ClapPluginInstance::~ClapPluginInstance()
{
    // cancelPendingUpdate keeps handleAsyncUpdate from running against an instance being torn
    // down. releaseResources stops and deactivates the plug-in before destroy is called.
    cancelPendingUpdate();
    releaseResources();
    plugin->destroy (plugin);
}

void ClapPluginInstance::addParameters()
{
    if (params == nullptr)
        return;

    // Indices whose get_info fails are skipped, so clapParameters may hold fewer entries than
    // count reports.
    for (uint32_t i = 0; i < params->count (plugin); ++i)
    {
        clap_param_info info {};
        if (! params->get_info (plugin, i, &info))
            continue;

        double value = info.default_value;
        // If get_value fails, value keeps the default taken from the info.
        params->get_value (plugin, info.id, &value);

        // The callback captures this; the framework's processor owns the parameter, so the
        // parameter does not outlive it.
        auto parameter = std::make_unique<ClapParameter> (*plugin, *params, info, value, [this] { parameterSetByHost(); });
        clapParameters.push_back (parameter.get());
        addHostedParameter (std::move (parameter));
    }
}

juce::StringArray ClapPluginInstance::getFeatures() const
{
    juce::StringArray features;
    // features is a null-terminated array of strings, and the array pointer itself may be null.
    for (auto* feature = plugin->desc->features; feature != nullptr && *feature != nullptr; ++feature)
        features.add (juce::String::fromUTF8 (*feature));
    return features;
}

void ClapPluginInstance::fillInPluginDescription (juce::PluginDescription& description) const
{
    const auto& descriptor = getDescriptor();
    const auto features = getFeatures();

    description.name = juce::String::fromUTF8 (descriptor.name);
    description.descriptiveName = juce::String::fromUTF8 (descriptor.description != nullptr ? descriptor.description : "");
    description.pluginFormatName = ClapPluginFormat::getFormatName();
    // Features "a" and "b" become "a|b".
    description.category = features.joinIntoString ("|");
    description.manufacturerName = juce::String::fromUTF8 (descriptor.vendor != nullptr ? descriptor.vendor : "");
    description.version = juce::String::fromUTF8 (descriptor.version != nullptr ? descriptor.version : "");
    description.fileOrIdentifier = module->getFile().getFullPathName();
    description.lastFileModTime = module->getFile().getLastModificationTime();
    // The hash of the CLAP ID is what ClapPluginFormat::createPluginInstance matches against
    // later.
    description.uniqueId = description.deprecatedUid = juce::String (descriptor.id).hashCode();
    description.isInstrument = features.contains (CLAP_PLUGIN_FEATURE_INSTRUMENT);
    description.numInputChannels = ports.numInputChannels;
    description.numOutputChannels = ports.numOutputChannels;
}

const juce::String ClapPluginInstance::getName() const
{
    return juce::String::fromUTF8 (getDescriptor().name);
}

void ClapPluginInstance::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    // Deactivates first, so preparing again with a new rate or block size restarts the plug-in.
    releaseResources();

    // A block size of 0 or less is raised to 1.
    maximumFrames = juce::jmax (1, maximumBlockSize);
    setRateAndBufferSizeDetails (sampleRate, maximumFrames);
    // The plug-in is activated with a minimum of 1 frame and the prepared maximum. If activate
    // fails, active stays false and processBlock outputs silence.
    active = plugin->activate (plugin, sampleRate, 1, static_cast<uint32_t> (maximumFrames));
}

void ClapPluginInstance::releaseResources()
{
    if (! active)
        return;

    if (processing)
    {
        // stop_processing is an audio-thread call in CLAP, so it runs inside the same scope that
        // processBlock uses.
        const ClapHost::AudioThreadScope audioThread;
        plugin->stop_processing (plugin);
        processing = false;
    }

    plugin->deactivate (plugin);
    // Clearing active first lets flushParameterChanges run below, since it does nothing while
    // active.
    active = false;

    // What the host set since the last block is handed over now.
    flushParameterChanges();
}

void ClapPluginInstance::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // No MIDI passes either way: incoming events are dropped and none are produced.
    midi.clear();
    const ClapHost::AudioThreadScope audioThread;
    const auto numChannels = static_cast<int> (channelPointers.size());

    // Processing starts on the first block after activation. If start_processing fails, it is
    // tried again on each block.
    if (active && ! processing)
        processing = plugin->start_processing (plugin);

    // With no processing, or with fewer channels in the host's buffer than channelPointers needs,
    // the block is silenced instead of processed.
    if (! processing || buffer.getNumChannels() < numChannels)
    {
        buffer.clear();
        return;
    }

    // Blocks longer than the prepared maximum are split, so 1000 samples with maximumFrames 512
    // run as 512 and then 488.
    for (int start = 0; start < buffer.getNumSamples(); start += maximumFrames)
    {
        const auto frames = juce::jmin (maximumFrames, buffer.getNumSamples() - start);
        for (int channel = 0; channel < numChannels; ++channel)
            channelPointers[static_cast<size_t> (channel)] = buffer.getWritePointer (channel, start);

        // In place: the plug-in's input and output ports share the host's buffer.
        clap_audio_buffer input { channelPointers.data(), nullptr, static_cast<uint32_t> (ports.numInputChannels), 0, 0 };
        clap_audio_buffer output { channelPointers.data(), nullptr, static_cast<uint32_t> (ports.numOutputChannels), 0, 0 };

        processEvents.clear();
        // All pending host values go into the first chunk's events, because taking a value clears
        // it.
        addPendingParameterChanges (processEvents);

        clap_process process {};
        process.steady_time = steadyTime;
        process.frames_count = static_cast<uint32_t> (frames);
        process.audio_inputs = &input;
        process.audio_outputs = &output;
        process.audio_inputs_count = ports.numInputChannels > 0 ? 1 : 0;
        process.audio_outputs_count = ports.numOutputChannels > 0 ? 1 : 0;
        process.in_events = processEvents.get();
        process.out_events = outputEvents.get();

        // A chunk the plug-in reports as failed is silenced rather than passed through.
        if (plugin->process (plugin, &process) == CLAP_PROCESS_ERROR)
            buffer.clear (start, frames);

        // steadyTime counts frames across all blocks since construction.
        steadyTime += frames;
    }
}

double ClapPluginInstance::getTailLengthSeconds() const
{
    const auto* tail = getExtension<clap_plugin_tail> (CLAP_EXT_TAIL);
    const auto sampleRate = getSampleRate();
    // tail->get reports samples, so 48000 at 48 kHz gives 1 second. An inactive plug-in, or one
    // with no tail extension, reports no tail.
    return tail != nullptr && active && sampleRate > 0.0 ? tail->get (plugin) / sampleRate : 0.0;
}

bool ClapPluginInstance::isBusesLayoutSupported (const BusesLayout& layout) const
{
    // The extension this plug-in is built with offers no port configurations: its ports are fixed.
    return layout == getBusesLayout();
}

bool ClapPluginInstance::hasEditor() const
{
    return ClapEditor::canShow (*this);
}

juce::AudioProcessorEditor* ClapPluginInstance::createEditor()
{
    return ClapEditor::create (*this).release();
}

void ClapPluginInstance::getStateInformation (juce::MemoryBlock& destination)
{
    JUCE_ASSERT_MESSAGE_THREAD

    destination.reset();
    // destination was emptied above, so it stays empty when the plug-in has no state extension or
    // save fails.
    const auto* state = getExtension<clap_plugin_state> (CLAP_EXT_STATE);
    if (state == nullptr)
        return;

    // Values the host set while the plug-in was not processing belong in the state.
    if (! active)
        flushParameterChanges();

    // The stream reaches the plug-in through the context pointer that writeToMemory casts back.
    juce::MemoryOutputStream stream;
    const clap_ostream output { &stream, writeToMemory };

    if (state->save (plugin, &output))
        destination = stream.getMemoryBlock();
}

void ClapPluginInstance::setStateInformation (const void* data, int sizeInBytes)
{
    JUCE_ASSERT_MESSAGE_THREAD

    const auto* state = getExtension<clap_plugin_state> (CLAP_EXT_STATE);
    // Negative sizes are rejected before the cast to size_t below.
    if (state == nullptr || data == nullptr || sizeInBytes < 0)
        return;

    juce::MemoryInputStream stream (data, static_cast<size_t> (sizeInBytes), false);
    const clap_istream input { &stream, readFromMemory };

    // Values are read back whatever load returns, so the framework's parameters match the plug-in.
    state->load (plugin, &input);
    readParameterValues();
}

void ClapPluginInstance::parameterSetByHost()
{
    if (active)
        return;   // the next block takes it

    // Off the message thread, or while a flush is already running, the flush is deferred to
    // handleAsyncUpdate instead of nesting.
    if (juce::MessageManager::existsAndIsCurrentThread() && ! flushing)
        flushParameterChanges();
    else
        triggerAsyncUpdate();
}

void ClapPluginInstance::flushParameterChanges()
{
    if (params == nullptr || active)
        return;

    // flushing is set for the flush's duration and restored on return, so a set arriving meanwhile
    // is deferred.
    const juce::ScopedValueSetter<bool> inFlush (flushing, true);
    flushEvents.clear();
    addPendingParameterChanges (flushEvents);
    // Events the plug-in emits during the flush go into outputEvents, just as those of a processed
    // block do.
    params->flush (plugin, flushEvents.get(), outputEvents.get());
}

void ClapPluginInstance::addPendingParameterChanges (ClapInputEvents& events) noexcept
{
    double value = 0.0;
    // isFull is checked first, so once the list is full the remaining parameters keep their
    // pending values for the next block or flush.
    for (auto* parameter : clapParameters)
        if (! events.isFull() && parameter->takePendingValue (value))
            events.addParameterValue (parameter->getClapId(), parameter->getCookie(), value);
}

void ClapPluginInstance::readParameterValues()
{
    // clapParameters is empty when params is null, so params is reached only when it exists. A
    // failed get_value leaves that parameter unchanged.
    for (auto* parameter : clapParameters)
        if (double value = 0.0; params->get_value (plugin, parameter->getClapId(), &value))
            parameter->updateFromPlugin (value);
}

void ClapPluginInstance::pluginRequestedCallback()
{
    // The flag is set before the update is triggered and cleared by exchange, so several requests
    // before one update run on_main_thread once.
    callbackRequested = true;
    triggerAsyncUpdate();
}

void ClapPluginInstance::pluginRequestedFlush()
{
    // While active, the plug-in hands its changes back with the next block.
    if (! active)
        triggerAsyncUpdate();
}

void ClapPluginInstance::pluginRescannedParameters (clap_param_rescan_flags flags)
{
    // Only a values rescan is handled; other rescan flags change nothing here.
    if ((flags & CLAP_PARAM_RESCAN_VALUES) != 0)
        readParameterValues();
}

bool ClapPluginInstance::pluginRequestedResize (uint32_t width, uint32_t height)
{
    auto* editor = dynamic_cast<ClapEditor*> (getActiveEditor());
    // Without an open ClapEditor, the resize is refused.
    return editor != nullptr && editor->resizeForPlugin (width, height);
}

void ClapPluginInstance::pluginTimerFired (clap_id timerId)
{
    if (const auto* timers = getExtension<clap_plugin_timer_support> (CLAP_EXT_TIMER_SUPPORT))
        timers->on_timer (plugin, timerId);
}

void ClapPluginInstance::receive (const clap_event_header& event) noexcept
{
    // Only core parameter-value events of at least full size are used; anything else is ignored.
    if (event.space_id != CLAP_CORE_EVENT_SPACE_ID || event.type != CLAP_EVENT_PARAM_VALUE || event.size < sizeof (clap_event_param_value))
        return;

    const auto& change = reinterpret_cast<const clap_event_param_value&> (event);
    // Every wrapped parameter with the event's ID is updated.
    for (auto* parameter : clapParameters)
        if (parameter->getClapId() == change.param_id)
            parameter->updateFromPlugin (change.value);
}

void ClapPluginInstance::handleAsyncUpdate()
{
    if (callbackRequested.exchange (false))
        plugin->on_main_thread (plugin);

    // One update serves both plug-in callback requests and deferred parameter flushes. The flush
    // itself is skipped while the plug-in is active.
    flushParameterChanges();
}
