#pragma once

#include "processor/OutputMeter.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

/** Streams an audio source through a plug-in block by block and writes the result.
    The output goes to a temporary file beside the target that replaces it only once
    everything was written, so a failed render never leaves a half-written file. */
class RenderSession
{
public:
    struct Result
    {
        juce::String error;         // empty on success
        OutputMeter::Sums sums;     // over the whole output
        juce::int64 numSamples = 0;
    };

    using ProgressCallback = std::function<void (double fractionDone)>;

    static Result render (juce::AudioProcessor& plugin, juce::PositionableAudioSource& source,
                          int numChannels, double sampleRate, int blockSize,
                          const juce::File& output, const ProgressCallback& progress);

    /** A few seconds of a stereo test signal with different content on each side. */
    static juce::AudioBuffer<float> makeDemoSignal (double sampleRate);
};
