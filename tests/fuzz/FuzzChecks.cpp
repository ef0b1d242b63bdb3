/*
 * Property checks shared by the fuzz targets: each one inspects or drives a processor and passes
 * its verdict to require, which prints the named property to stderr and aborts so that libFuzzer
 * keeps the input as a finding. saveState captures a processor's state chunk, both to compare
 * states and to feed requireStableRoundTrip. requireFiniteProcessing changes the processor it is
 * given (power forced on, prepared at 48 kHz), so the targets call it after the checks on the
 * state.
 */
#include "FuzzChecks.h"

#include <cstdio>
#include <cstdlib>

// The bytes exactly as a host would receive them from getStateInformation, header included.
juce::MemoryBlock FuzzChecks::saveState (TarvelAudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

// Returning normally on success lets the checks chain; a failure never returns, since abort ends
// the process with the property's text already on stderr.
void FuzzChecks::require (bool condition, const char* property)
{
    if (condition)
        return;

    std::fprintf (stderr, "Property violated: %s\n", property);
    std::abort();
}

void FuzzChecks::requireParametersInRange (TarvelAudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        // getValue is the normalised value, so every parameter is held to 0..1 whatever its plain
        // range; a NaN fails through isfinite.
        const auto normalised = parameter->getValue();
        require (std::isfinite (normalised) && normalised >= 0.0f && normalised <= 1.0f,
                 "every parameter holds a finite value inside its range");
    }
}

void FuzzChecks::requireFiniteProcessing (TarvelAudioProcessor& processor)
{
    // A fixed rate and a small block, so four blocks run quickly while still passing through the
    // processing path several times.
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;

    // Power decides whether the processing path runs at all, so it is forced on here.
    processor.setParameterValue (ParameterIds::power, 1.0f);
    // The rate and block size are set on the processor itself before prepareToPlay, so anything
    // that reads them during preparation sees these values.
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // A fixed seed gives the same noise for every input, so a finding replays identically.
    juce::Random random (1);

    // Four blocks of 256 frames give 1024 frames per channel, enough for state carried between
    // blocks to show up.
    for (int block = 0; block < 4; ++block)
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int n = 0; n < blockSize; ++n)
                buffer.setSample (channel, n, 2.0f * random.nextFloat() - 1.0f);

        // Processing happens in place, so the buffer now holds the output that is checked next.
        processor.processBlock (buffer, midi);

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int n = 0; n < blockSize; ++n)
                require (std::isfinite (buffer.getSample (channel, n)), "every output sample is finite");
    }

    // The meters are read only after all four blocks, when they have been fed by every output
    // sample.
    require (std::isfinite (processor.getOutputLevelLeftDb()) && std::isfinite (processor.getOutputLevelRightDb())
                 && std::isfinite (processor.getCorrelation()),
             "the meters read finite values");
}

void FuzzChecks::requireStableRoundTrip (const juce::MemoryBlock& savedState)
{
    // A default-constructed instance, so the restored bytes must carry everything needed to
    // reproduce the saved state.
    TarvelAudioProcessor fresh;
    const auto size = static_cast<int> (savedState.getSize());

    // Both states' XML is shown when they differ, to tell what the restore changed.
    const auto requireSame = [&savedState] (const juce::MemoryBlock& state, const char* property)
    {
        const auto xmlOf = [] (const juce::MemoryBlock& chunk)
        {
            // Skips the 8-byte header that JUCE's binary XML chunk places before the XML text,
            // leaving readable XML for the message.
            return juce::String::fromUTF8 (static_cast<const char*> (chunk.getData()) + 8, static_cast<int> (chunk.getSize()) - 8);
        };

        // The dump is printed only on a mismatch, just before require aborts.
        if (state != savedState)
            std::fprintf (stderr, "Saved:\n%s\nThen:\n%s\n", xmlOf (savedState).toRawUTF8(), xmlOf (state).toRawUTF8());

        require (state == savedState, property);
    };

    // First restore: into an instance that still holds its defaults.
    fresh.setStateInformation (savedState.getData(), size);
    requireSame (saveState (fresh), "a saved state restored into a fresh instance saves the same bytes");

    // Second restore into the same, already restored instance, which must also leave the saved
    // bytes unchanged.
    fresh.setStateInformation (savedState.getData(), size);
    requireSame (saveState (fresh), "restoring the same state twice changes nothing");
}
