#pragma once

#include "ParameterIds.h"
#include "StereoEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/** The plug-in instance a host talks to: parameters, the stereo engine, output meters,
    the state chunk and the whole-state undo history. */
class TarvelAudioProcessor : public juce::AudioProcessor,
                             public juce::AudioProcessorValueTreeState::Listener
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
    juce::String getCurrentPresetName() const;
    bool isCurrentPresetUser() const;
    bool isCurrentPresetModified() const noexcept { return currentPresetModified.load(); }

    //==============================================================================
    void beginUndoableChange (const juce::String& transactionName);
    void endUndoableChange();
    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;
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

    juce::AudioProcessorValueTreeState parameters;

    // Looked up once here, so the audio thread reads the atomics without a map search.
    std::array<std::atomic<float>*, ParameterIds::all.size()> rawParameterValues {};

    StereoEngine engine;

    juce::CriticalSection presetInfoLock;
    juce::CriticalSection undoLock;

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
