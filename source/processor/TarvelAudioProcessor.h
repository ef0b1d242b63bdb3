#pragma once

#include "ParameterIds.h"
#include "ParameterMirror.h"
#include "engine/StereoEngine.h"
#include "presets/PluginStorage.h"
#include "presets/PresettableProcessor.h"

#include <clap-juce-extensions/clap-juce-extensions.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/** The plug-in instance a host talks to: parameters, the stereo engine, output meters,
    the state chunk, the whole-state undo history and the presets. Built as a CLAP (is_clap,
    from the CLAP wrapper's properties), it shows hosts each knob's value as its readout does. */
class TarvelAudioProcessor : public juce::AudioProcessor,
                             public PresettableProcessor,
                             public juce::AudioProcessorValueTreeState::Listener,
                             public clap_juce_extensions::clap_properties
{
public:
    TarvelAudioProcessor();
    ~TarvelAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return parameters; }

    /** Plain value of a parameter by ID. */
    float getParameterValue (const char* parameterId) const noexcept;

    /** Sets a plain value, snapped to the parameter's range, and tells the host. */
    void setParameterValue (const char* parameterId, float plainValue);

    //==============================================================================
    /** The parameter tree plus the preset identity and saved window size. */
    juce::ValueTree createStateTree();

    /** Applies a whole state tree under the audio callback lock; an invalid tree is ignored. */
    void applyStateTree (const juce::ValueTree& tree, bool restorePresetInfo);

    void setCurrentPresetInfo (const juce::String& name, bool isUser, bool modified);
    juce::String getCurrentPresetName() const override;
    juce::String getCurrentPresetDisplayName() const override;
    bool isCurrentPresetUser() const override;
    bool isCurrentPresetModified() const noexcept { return currentPresetModified.load(); }

    //==============================================================================
    juce::StringArray getFactoryPresetNames() const override;
    juce::StringArray getUserPresetNames() const override;

    /** Writes the preset's nine values under the audio callback lock, keeping power and output. */
    void loadFactoryPreset (const juce::String& name) override;

    /** Saves the whole state; the preset becomes current under the name as passed. */
    bool saveUserPreset (const juce::String& name) override;

    /** Applies a preset file as one undo step, keeping power and output; a parameter the
        file lacks takes its default. Fails, changing nothing, when the file is missing or
        is not a well-formed XML document. */
    bool loadUserPreset (const juce::String& name) override;

    /** Deleting the current preset (compared by name) leaves no preset current. */
    bool deleteUserPreset (const juce::String& name) override;

    /** Renaming the current preset (compared by name) makes the new name the current user preset. */
    bool renameUserPreset (const juce::String& oldName, const juce::String& newName) override;

    //==============================================================================
    void beginUndoableChange (const juce::String& transactionName);
    void endUndoableChange();
    void undo() override;
    void redo() override;
    bool canUndo() const override;
    bool canRedo() const override;
    juce::String getUndoDescription() const;

    //==============================================================================
    float getSavedWindowWidth() const noexcept { return savedWindowWidth.load(); }
    float getSavedWindowHeight() const noexcept { return savedWindowHeight.load(); }
    bool isSavedWindowSizeSet() const noexcept { return savedWindowSizeSet.load(); }
    void setSavedWindowSize (float width, float height) noexcept;
    void clearSavedWindowSize() noexcept { savedWindowSizeSet = false; }

    //==============================================================================
    float getOutputLevelLeftDb() const noexcept { return engine.getMeter().getLevelLeftDb(); }
    float getOutputLevelRightDb() const noexcept { return engine.getMeter().getLevelRightDb(); }
    float getCorrelation() const noexcept { return engine.getMeter().getCorrelation(); }

    const StereoEngine& getEngine() const noexcept { return engine; }

    static const juce::String defaultPresetName;

private:
    friend class FullStateUndoAction;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    EngineParameters readEngineParameters() const noexcept;

    /** Applies a tree with parameter changes not counting as edits. */
    void applyStateTreeAsUndoStep (const juce::ValueTree& tree);

    void stepThroughHistory (bool forward);

    /** Puts power and output back after a preset load, output first: no preset changes them.
        The caller holds applyingState, so the writes do not count as edits. */
    void writeBackPowerAndOutput (float power, float output);

    juce::AudioProcessorValueTreeState parameters;

    ParameterMirror parameterValues { parameters };

    StereoEngine engine;

    juce::CriticalSection presetInfoLock;
    juce::CriticalSection undoLock;

    PluginStorage presetStorage { ProductConfig() };

    juce::UndoManager undoManager;

    juce::String currentPresetName { defaultPresetName };
    bool currentPresetIsUser = false;
    std::atomic<bool> currentPresetModified { false };
    std::atomic<bool> applyingState { false };
    std::atomic<bool> undoRedoInProgress { false };
    std::atomic<bool> savedWindowSizeSet { false };
    std::atomic<float> savedWindowWidth { 1056.0f };
    std::atomic<float> savedWindowHeight { 640.0f };

    bool changeInProgress = false;
    juce::ValueTree pendingUndoSnapshot;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarvelAudioProcessor)
};
