#pragma once

#include "engine/OutputMeter.h"
#include "SampleFormat.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

/** Streams an audio source through a plug-in block by block and writes the result.
    The output goes to a temporary file beside the target that replaces it only once
    everything was written, so a failed or interrupted render never leaves a half-written
    file. */
class RenderSession
{
public:
    struct Job
    {
        juce::PositionableAudioSource* source = nullptr;
        int numChannels = 2;
        double sampleRate = 48000.0;
        int blockSize = 512;
        juce::File output;
        SampleFormat format;

        std::function<void (double fractionDone)> progress;
        /** Polled between blocks: a signal number asks the render to stop. */
        std::function<int()> stopRequested;
    };

    struct Result
    {
        juce::String error;                 // empty on success
        int stoppedBySignal = 0;            // the signal that stopped the render, or 0
        OutputMeter::Sums sums;             // over the whole output
        juce::int64 numSamples = 0;
        juce::int64 numClippedSamples = 0;  // samples limited to full scale in a whole-number format
    };

    static Result render (juce::AudioProcessor& plugin, const Job& job);

    /** A few seconds of a stereo test signal with different content on each side. */
    static juce::AudioBuffer<float> makeDemoSignal (double sampleRate);

private:
    static constexpr double settleSeconds = 0.1;   // well beyond the plug-in's longest ramp (30 ms)

    static void prepareWithSettingsInPlace (juce::AudioProcessor& plugin, const Job& job);
};
