#pragma once

#include "processor/TarvelAudioProcessor.h"

/** The properties every fuzz target demands of the processor after feeding it an input.
    A violated property aborts with a message, which libFuzzer records as a finding. */
class FuzzChecks
{
public:
    static juce::MemoryBlock saveState (TarvelAudioProcessor&);

    static void require (bool condition, const char* property);

    /** Every parameter holds a finite value inside its range. */
    static void requireParametersInRange (TarvelAudioProcessor&);

    /** Blocks of full-scale noise through the processing path come out finite, and so do the meters. */
    static void requireFiniteProcessing (TarvelAudioProcessor&);

    /** A saved state restores into a fresh instance, and twice into the same one, without
        changing a byte of what is saved next. */
    static void requireStableRoundTrip (const juce::MemoryBlock& savedState);
};
