/*
 * Wraps one whole-state undo step: perform applies the after tree and undo applies the before tree
 * through the processor. Either call refuses when its tree is invalid.
 */
#include "FullStateUndoAction.h"

#include "TarvelAudioProcessor.h"

FullStateUndoAction::FullStateUndoAction (TarvelAudioProcessor& processorToChange,
                                          juce::ValueTree stateBefore,
                                          juce::ValueTree stateAfter)
    : processor (processorToChange), before (std::move (stateBefore)), after (std::move (stateAfter))
{
}

bool FullStateUndoAction::perform()
{
    // The first perform comes from recording the step, when the state already is "after".
    if (std::exchange (firstPerform, false) && after.isValid()
        && processor.createStateTree().isEquivalentTo (after))
        return true;

    // Returning false tells the undo manager that the step did not take place.
    if (! after.isValid())
        return false;

    processor.applyStateTreeAsUndoStep (after);
    return true;
}

bool FullStateUndoAction::undo()
{
    if (! before.isValid())
        return false;

    processor.applyStateTreeAsUndoStep (before);
    return true;
}
