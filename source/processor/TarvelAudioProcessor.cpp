/*
 * Runs the stereo engine as a JUCE plug-in and keeps its state in one tree: the parameter tree
 * with the preset name, user flag, modified flag and saved window size on its root, used alike for
 * host chunks, user presets and undo steps. Each block reads the parameters into EngineParameters
 * and hands the host buffer to the engine in place. An undo step is a pair of whole-state
 * snapshots: beginUndoableChange stores the state before, and endUndoableChange records a
 * FullStateUndoAction only if the state after differs, so the two calls must come in pairs. While
 * code applies state it raises applyingState, so the parameter listener does not mark the preset
 * as modified. presetInfoLock guards the preset name and user flag, undoLock guards the history
 * and the pending snapshot, and the audio callback lock keeps blocks from running on partly
 * applied state.
 */
#include "TarvelAudioProcessor.h"

#include "FullStateUndoAction.h"
#include "ParameterLayout.h"
#include "StateChunk.h"
#include "editor/TarvelAudioProcessorEditor.h"
#include "presets/FactoryPreset.h"

namespace
{
    // These names are looked up with defaults on load, so a chunk or preset written under other
    // names falls back to the defaults.
    const juce::Identifier presetNameProperty { "uiCurrentPresetName" };
    const juce::Identifier presetIsUserProperty { "uiCurrentPresetIsUser" };
    const juce::Identifier presetModifiedProperty { "uiCurrentPresetModified" };
    const juce::Identifier windowWidthProperty { "uiSavedWindowWidth" };
    const juce::Identifier windowHeightProperty { "uiSavedWindowHeight" };
    const juce::Identifier windowSizeSetProperty { "uiSavedWindowSizeSet" };
    // The type JUCE's value tree state gives each parameter's child node, which holds the
    // parameter's value under "value".
    const juce::Identifier parameterType { "PARAM" };
    const juce::Identifier parameterValueProperty { "value" };

    /** A deep copy of a state tree without the parameter values that are no number a
        parameter can hold ("nan", "inf" in a damaged chunk or a hand-edited preset): such a
        parameter takes its default, as when its value is missing. */
    juce::ValueTree withoutNonFiniteParameterValues (const juce::ValueTree& tree)
    {
        // The copy leaves the caller's tree, such as a stored undo snapshot, untouched.
        auto copy = tree.createCopy();

        // Only direct children of the root are checked, which is where the parameter nodes sit.
        for (auto child : copy)
            if (child.hasType (parameterType) && child.hasProperty (parameterValueProperty)
                && ! std::isfinite (static_cast<float> (child[parameterValueProperty])))
                child.removeProperty (parameterValueProperty, nullptr);

        return copy;
    }

    /** Raises a flag for its lifetime and puts back whatever was there before. */
    class ScopedFlag
    {
    public:
        // Taking the previous value from exchange lets flags nest: an outer flag saves false and
        // an inner one saves true, so leaving the inner scope keeps the flag raised until the
        // outer one ends.
        explicit ScopedFlag (std::atomic<bool>& flagToSet) : flag (flagToSet), previous (flagToSet.exchange (true)) {}
        ~ScopedFlag() { flag = previous; }

    private:
        std::atomic<bool>& flag;
        const bool previous;

        JUCE_DECLARE_NON_COPYABLE (ScopedFlag)
    };
}

// Also stands in for an empty name in setCurrentPresetInfo.
const juce::String TarvelAudioProcessor::defaultPresetName { "Presets" };

// Every parameter gets this listener, so a change to any of them by the user or the host marks the
// preset as modified.
TarvelAudioProcessor::TarvelAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr, "PARAMETERS", createParameterLayout (is_clap ? ParameterTexts::readouts : ParameterTexts::framework))
{
    for (const auto* spec : Parameters::all)
        parameters.addParameterListener (spec->id, this);
}

TarvelAudioProcessor::~TarvelAudioProcessor()
{
    for (const auto* spec : Parameters::all)
        parameters.removeParameterListener (spec->id, this);
}

//==============================================================================
const juce::String TarvelAudioProcessor::getName() const { return "Tarvel"; }

double TarvelAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool TarvelAudioProcessor::acceptsMidi() const { return false; }
bool TarvelAudioProcessor::producesMidi() const { return false; }
bool TarvelAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* TarvelAudioProcessor::createEditor()
{
    return new TarvelAudioProcessorEditor (*this);
}

bool TarvelAudioProcessor::hasEditor() const { return true; }

int TarvelAudioProcessor::getNumPrograms() { return 1; }
int TarvelAudioProcessor::getCurrentProgram() { return 0; }
void TarvelAudioProcessor::setCurrentProgram (int) {}
// Hosts list the single program by name, and a blank entry reads as a fault there.
const juce::String TarvelAudioProcessor::getProgramName (int index) { return index == 0 ? "Default" : juce::String(); }
void TarvelAudioProcessor::changeProgramName (int, const juce::String&) {}

// Input must match output, so mono-to-mono and stereo-to-stereo pass, while mono in with stereo
// out is refused.
bool TarvelAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

//==============================================================================
float TarvelAudioProcessor::getParameterValue (const char* parameterId) const noexcept
{
    // Reads the atomic plain value directly and tells no one.
    return parameters.getRawParameterValue (parameterId)->load();
}

void TarvelAudioProcessor::setParameterValue (const char* parameterId, float plainValue)
{
    // The plain value is turned into the 0..1 form before it is set, which also informs the host
    // and the listeners; an unknown ID changes nothing.
    if (auto* parameter = parameters.getParameter (parameterId))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

// Runs on the audio thread every block and in prepareToPlay; a switch counts as on at 0.5 or more.
EngineParameters TarvelAudioProcessor::readEngineParameters() const noexcept
{
    const auto value = [this] (const ParameterSpec& spec) { return parameterValues.get (spec); };
    const auto isOn = [&value] (const ParameterSpec& spec) { return value (spec) >= 0.5f; };

    EngineParameters p;
    p.power = isOn (Parameters::power);
    p.width = value (Parameters::width);
    p.monoBassEnabled = isOn (Parameters::monoBassEnabled);
    p.monoBassFreq = value (Parameters::monoBassFreq);
    p.balance = value (Parameters::balance);
    p.mono = isOn (Parameters::mono);
    p.sideMonitor = isOn (Parameters::sideMonitor);
    p.swapLR = isOn (Parameters::swapLR);
    p.invertL = isOn (Parameters::invertL);
    p.invertR = isOn (Parameters::invertR);
    p.outputDb = value (Parameters::output);
    return p;
}

void TarvelAudioProcessor::prepareToPlay (double sampleRate, int)
{
    // The current values go to prepare so that the first block starts at them instead of ramping
    // away from the defaults.
    engine.prepare (sampleRate, readEngineParameters());
}

void TarvelAudioProcessor::releaseResources() {}

void TarvelAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    // The main buses, the only ones, start at channel 0; a host buffer with fewer channels
    // than the layout promises only gets the channels it really has. The totals are kept
    // in the processor itself, so no bus object is fetched into the cache for them.
    const auto numInputs = juce::jmin (getTotalNumInputChannels(), buffer.getNumChannels());
    // For example, a stereo layout with a one-channel host buffer gives one input and one output.
    const auto numOutputs = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());

    // The read and write pointers belong to the same buffer, so the engine reads and overwrites
    // the same samples.
    engine.process (buffer.getArrayOfReadPointers(), numInputs,
                    buffer.getArrayOfWritePointers(), numOutputs,
                    buffer.getNumSamples(), readEngineParameters());
}

//==============================================================================
juce::ValueTree TarvelAudioProcessor::createStateTree()
{
    // Extra properties go on the root of this copy, next to the parameter children, so the live
    // parameter state does not get them.
    auto tree = parameters.copyState();

    {
        const juce::ScopedLock lock (presetInfoLock);
        tree.setProperty (presetNameProperty, currentPresetName, nullptr);
        tree.setProperty (presetIsUserProperty, currentPresetIsUser, nullptr);
    }

    // The atomics need no lock; only the name and user flag, read together, share presetInfoLock.
    tree.setProperty (presetModifiedProperty, currentPresetModified.load(), nullptr);
    // Sizes are stored as doubles in the tree and turned back into floats by applyStateTree.
    tree.setProperty (windowWidthProperty, static_cast<double> (savedWindowWidth.load()), nullptr);
    tree.setProperty (windowHeightProperty, static_cast<double> (savedWindowHeight.load()), nullptr);
    tree.setProperty (windowSizeSetProperty, savedWindowSizeSet.load(), nullptr);
    return tree;
}

void TarvelAudioProcessor::applyStateTree (const juce::ValueTree& tree, bool restorePresetInfo)
{
    if (! tree.isValid())
        return;

    // Held for the whole apply, so no block sees some parameters replaced and others not.
    const juce::ScopedLock audioLock (getCallbackLock());

    const auto name = tree.getProperty (presetNameProperty, defaultPresetName).toString();
    const bool isUser = tree.getProperty (presetIsUserProperty, false);
    const bool modified = tree.getProperty (presetModifiedProperty, false);
    const bool sizeSet = tree.getProperty (windowSizeSetProperty, false);
    // A missing size falls back to the size saved now, so a tree without one leaves the saved
    // width and height as they were.
    const auto width = static_cast<float> (tree.getProperty (windowWidthProperty, savedWindowWidth.load()));
    const auto height = static_cast<float> (tree.getProperty (windowHeightProperty, savedWindowHeight.load()));

    {
        const ScopedFlag applying (applyingState);
        // With the flag raised, the listener calls that replaceState triggers do not count as
        // edits.
        parameters.replaceState (withoutNonFiniteParameterValues (tree));
    }

    // False for a user preset load, which sets the preset info itself afterwards.
    if (restorePresetInfo)
        setCurrentPresetInfo (name, isUser, modified);

    // A tree whose size flag is off keeps the old width and height but clears the flag, so the
    // window takes no saved size.
    if (sizeSet)
    {
        savedWindowWidth = width;
        savedWindowHeight = height;
    }

    savedWindowSizeSet = sizeSet;
}

void TarvelAudioProcessor::applyStateTreeAsUndoStep (const juce::ValueTree& tree)
{
    // This outer flag stays raised across the nested one in applyStateTree, so the whole step
    // counts as no edit.
    const ScopedFlag applying (applyingState);
    applyStateTree (tree, true);
}

void TarvelAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // If no XML can be made, destData is left as it was.
    if (const auto xml = createStateTree().createXml())
        copyXmlToBinary (*xml, destData);
}

void TarvelAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = StateChunk::read (data, sizeInBytes);
    // An unreadable chunk changes nothing, neither the state nor the history.
    if (xml == nullptr)
        return;

    // Holding undoLock keeps undo steps and gestures from running between the load and the history
    // reset.
    const juce::ScopedLock lock (undoLock);
    applyStateTree (juce::ValueTree::fromXml (*xml), true);
    // The history is emptied because its steps describe states from before the load, and an open
    // gesture is dropped so it cannot record the loaded chunk as its result.
    pendingUndoSnapshot = {};
    changeInProgress = false;
    undoManager.clearUndoHistory();
}

//==============================================================================
void TarvelAudioProcessor::setCurrentPresetInfo (const juce::String& name, bool isUser, bool modified)
{
    {
        const juce::ScopedLock lock (presetInfoLock);
        currentPresetName = name.isEmpty() ? defaultPresetName : name;
        currentPresetIsUser = isUser;
    }

    // Stored outside the lock because the flag is atomic.
    currentPresetModified = modified;
}

juce::String TarvelAudioProcessor::getCurrentPresetName() const
{
    const juce::ScopedLock lock (presetInfoLock);
    return currentPresetName;
}

juce::String TarvelAudioProcessor::getCurrentPresetDisplayName() const
{
    const auto name = getCurrentPresetName();
    // For example, a modified preset named "Wide" shows as "Wide *".
    return currentPresetModified.load() ? name + " *" : name;
}

bool TarvelAudioProcessor::isCurrentPresetUser() const
{
    const juce::ScopedLock lock (presetInfoLock);
    return currentPresetIsUser;
}

void TarvelAudioProcessor::parameterChanged (const juce::String&, float)
{
    // The ID and the value are ignored: any change outside applied state marks the preset as
    // modified.
    if (! applyingState.load())
        currentPresetModified = true;
}

void TarvelAudioProcessor::setSavedWindowSize (float width, float height) noexcept
{
    savedWindowWidth = width;
    savedWindowHeight = height;
    // The flag is set after the sizes, so a reader that sees it raised also sees the new width and
    // height.
    savedWindowSizeSet = true;
}

//==============================================================================
juce::StringArray TarvelAudioProcessor::getFactoryPresetNames() const
{
    return FactoryPreset::getNames();
}

juce::StringArray TarvelAudioProcessor::getUserPresetNames() const
{
    return presetStorage.listUserPresets();
}

void TarvelAudioProcessor::writeBackPowerAndOutput (float power, float output)
{
    setParameterValue (ParameterIds::output, output);
    setParameterValue (ParameterIds::power, power);
}

void TarvelAudioProcessor::loadFactoryPreset (const juce::String& name)
{
    // The snapshot is taken before the audio lock is held, and endUndoableChange runs after it is
    // released.
    beginUndoableChange ("Factory Preset");

    {
        // No block may run with half of the preset's values in place.
        const juce::ScopedLock audioLock (getCallbackLock());

        {
            const ScopedFlag applying (applyingState);
            // Read before the preset's values overwrite them, so that both can be put back.
            const auto power = getParameterValue (ParameterIds::power);
            const auto output = getParameterValue (ParameterIds::output);

            // Each value goes through setParameterValue, so it is snapped to its range and the
            // host is told.
            for (const auto& [parameterId, plainValue] : FactoryPreset::findOrNeutral (name).getParameterValues())
                setParameterValue (parameterId, plainValue);

            writeBackPowerAndOutput (power, output);
        }

        // Set after all the writes, so the loaded preset ends up unmodified.
        setCurrentPresetInfo (name, false, false);
    }

    endUndoableChange();
}

bool TarvelAudioProcessor::saveUserPreset (const juce::String& name)
{
    // On a failed write the current preset info stays as it was.
    if (! presetStorage.writePresetFile (name, createStateTree()))
        return false;

    setCurrentPresetInfo (name, true, false);
    return true;
}

bool TarvelAudioProcessor::loadUserPreset (const juce::String& name)
{
    juce::ValueTree preset;
    // A failed read returns before an undo transaction is opened, so no step is left open.
    if (! presetStorage.readPresetFile (name, preset))
        return false;

    const auto power = getParameterValue (ParameterIds::power);
    const auto output = getParameterValue (ParameterIds::output);

    beginUndoableChange ("Load User Preset");
    // The preset info is not taken from the file: it was saved with whatever name was current
    // before saveUserPreset set the new one, so the name is set below instead.
    applyStateTree (preset, false);

    {
        const ScopedFlag applying (applyingState);
        // Raised here because applyStateTree has already lowered its own flag.
        writeBackPowerAndOutput (power, output);
    }

    setCurrentPresetInfo (name, true, false);
    endUndoableChange();
    return true;
}

bool TarvelAudioProcessor::deleteUserPreset (const juce::String& name)
{
    if (! presetStorage.deletePresetFile (name))
        return false;

    if (getCurrentPresetName() == name)
        setCurrentPresetInfo (defaultPresetName, false, false);

    return true;
}

bool TarvelAudioProcessor::renameUserPreset (const juce::String& oldName, const juce::String& newName)
{
    if (! presetStorage.renamePresetFile (oldName, newName))
        return false;

    // The new name is set as a user preset, whatever the user flag was before.
    if (getCurrentPresetName() == oldName)
        setCurrentPresetInfo (newName, true, false);

    return true;
}

//==============================================================================
void TarvelAudioProcessor::beginUndoableChange (const juce::String& transactionName)
{
    const juce::ScopedLock lock (undoLock);

    // During an undo or redo no new step may start, and while a change is open a second begin
    // keeps the first snapshot, so nested gestures make one step.
    if (undoRedoInProgress.load() || changeInProgress)
        return;

    undoManager.beginNewTransaction (transactionName);
    pendingUndoSnapshot = createStateTree().createCopy();
    changeInProgress = true;
}

void TarvelAudioProcessor::endUndoableChange()
{
    const juce::ScopedLock lock (undoLock);

    if (! changeInProgress)
        return;

    // The snapshot is taken and the gesture closed before any early return, so the next begin
    // always starts fresh.
    const auto before = pendingUndoSnapshot.createCopy();
    pendingUndoSnapshot = {};
    changeInProgress = false;

    if (! before.isValid())
        return;

    const auto after = createStateTree().createCopy();
    // A gesture that changed nothing, such as a click on a knob without a drag, records no step.
    if (before.isEquivalentTo (after))
        return;

    // The undo manager takes ownership of the action, which carries both trees.
    undoManager.perform (new FullStateUndoAction (*this, before, after));
}

void TarvelAudioProcessor::undo() { stepThroughHistory (false); }

void TarvelAudioProcessor::redo() { stepThroughHistory (true); }

void TarvelAudioProcessor::stepThroughHistory (bool forward)
{
    const juce::ScopedLock lock (undoLock);

    const auto possible = forward ? undoManager.canRedo() : undoManager.canUndo();
    // The exchange also refuses a second step that starts while one is still running.
    if (! possible || undoRedoInProgress.exchange (true))
        return;

    // A gesture still open when the user undoes is dropped rather than recorded later.
    pendingUndoSnapshot = {};
    changeInProgress = false;

    {
        // The raised flag stops the parameter changes of the stored tree from marking the preset
        // as modified; the preset info comes back from the tree itself.
        const ScopedFlag applying (applyingState);
        if (forward)
            undoManager.redo();
        else
            undoManager.undo();
    }

    // Cleared only after the step, so a beginUndoableChange called while the state is being
    // applied is ignored.
    undoRedoInProgress = false;
}

bool TarvelAudioProcessor::canUndo() const
{
    const juce::ScopedLock lock (undoLock);
    return undoManager.canUndo();
}

bool TarvelAudioProcessor::canRedo() const
{
    const juce::ScopedLock lock (undoLock);
    return undoManager.canRedo();
}

juce::String TarvelAudioProcessor::getUndoDescription() const
{
    const juce::ScopedLock lock (undoLock);
    return undoManager.getUndoDescription();
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TarvelAudioProcessor();
}
