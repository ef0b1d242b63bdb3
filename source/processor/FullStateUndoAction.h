#pragma once

#include <juce_data_structures/juce_data_structures.h>

class TarvelAudioProcessor;

/** One undo step: the whole plug-in state before and after a change. */
class FullStateUndoAction : public juce::UndoableAction
{
public:
    FullStateUndoAction (TarvelAudioProcessor& processor, juce::ValueTree before, juce::ValueTree after);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 1; }

private:
    TarvelAudioProcessor& processor;
    const juce::ValueTree before;
    const juce::ValueTree after;
    bool firstPerform = true;
};
