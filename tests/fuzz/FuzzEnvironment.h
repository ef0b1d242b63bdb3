#pragma once

#include "../ScopedTemporaryHome.h"

#include <juce_events/juce_events.h>

#include <cstddef>
#include <cstdint>

// The entry points libFuzzer calls in each target.
extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

/** What every fuzz target needs for the whole run: the framework's message system (the
    parameter tree runs a timer) and a HOME of its own, so no preset lands in the real one. */
class FuzzEnvironment
{
public:
    /** Sets the environment up on the first call; it lasts until the process exits. */
    static void ensureInitialised() { static FuzzEnvironment environment; }

private:
    FuzzEnvironment() = default;

    // Never shut down: libFuzzer ends the process with exit(), when some of the framework's
    // own static objects are already gone, and shutting it down then frees them twice.
    const juce::ScopedJuceInitialiser_GUI* juceInitialiser = new juce::ScopedJuceInitialiser_GUI();
    ScopedTemporaryHome home;
};
