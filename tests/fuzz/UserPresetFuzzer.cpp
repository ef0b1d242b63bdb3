/*
 * Writes each fuzz input as a user preset file named Fuzz, then has a fresh processor load it. A
 * successful load must make Fuzz the current, unmodified user preset and leave power and output as
 * they were. A failed load must leave the state bytes unchanged and add no undo step. On either
 * path the parameters, the save and restore round trip and the processing output are then checked
 * as for any state.
 */
#include "FuzzChecks.h"
#include "FuzzEnvironment.h"

// A preset file holds whatever the user or another program put there: loading it either
// applies a valid state as one undo step or fails with nothing changed.

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzEnvironment::ensureInitialised();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Preset files are located through the plug-in's own storage, which lives under the temporary
    // HOME that FuzzEnvironment sets up.
    const PluginStorage storage { ProductConfig() };
    const auto presetFile = storage.getPresetFile ("Fuzz");
    // The parent folder is created first, since replaceWithData cannot write into a missing
    // directory; the same file name is overwritten by every input.
    FuzzChecks::require (presetFile.getParentDirectory().createDirectory().wasOk()
                             && presetFile.replaceWithData (data, size),
                         "the fuzz input is written as a preset file");

    // A new processor for each input, so nothing from an earlier input can make a load look
    // successful or unchanged.
    TarvelAudioProcessor processor;
    const auto before = FuzzChecks::saveState (processor);

    if (processor.loadUserPreset ("Fuzz"))
    {
        FuzzChecks::require (processor.getCurrentPresetName() == "Fuzz" && processor.isCurrentPresetUser()
                                 && ! processor.isCurrentPresetModified(),
                             "a loaded preset becomes the current, unmodified user preset");
        // A fresh processor has power 1 and output 0, and a loaded preset must not change them
        // whatever the file holds.
        FuzzChecks::require (processor.getParameterValue (ParameterIds::power) == 1.0f
                                 && processor.getParameterValue (ParameterIds::output) == 0.0f,
                             "a preset keeps power and output");
    }
    else
    {
        // Comparing the whole state chunk also catches changes in places the parameters do not
        // show; the canUndo check catches a step recorded by a load that then failed.
        FuzzChecks::require (FuzzChecks::saveState (processor) == before && ! processor.canUndo(),
                             "a failed load changes nothing");
    }

    // These run on both paths, so a rejected file still leaves a processor that saves, restores
    // and processes correctly.
    FuzzChecks::requireParametersInRange (processor);
    FuzzChecks::requireStableRoundTrip (FuzzChecks::saveState (processor));
    FuzzChecks::requireFiniteProcessing (processor);
    return 0;
}
