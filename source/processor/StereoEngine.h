#pragma once

#include "CrossoverFilter.h"
#include "OutputMeter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

/** Plain parameter values for one block, as the engine reads them. */
struct EngineParameters
{
    bool power = true;
    float width = 100.0f;
    bool monoBassEnabled = false;
    float monoBassFreq = 120.0f;
    float balance = 0.0f;
    bool mono = false;
    bool sideMonitor = false;
    bool swapLR = false;
    bool invertL = false;
    bool invertR = false;
    float outputDb = 0.0f;
};

/** The per-sample stereo chain: swap, polarity, Mono Bass, width, balance, mono,
    side solo, output gain and the Power crossfade against the dry input, with every
    control ramped per sample. It also measures what it writes for the output meters.

    Runs in place on the host's buffer, allocates nothing and takes no lock. */
class StereoEngine
{
public:
    StereoEngine();

    /** Sets the ramp lengths for the rate and jumps every control to its value. */
    void prepare (double sampleRate, const EngineParameters& parameters) noexcept;

    /** Processes one block. Input and output channels may be the same buffers. */
    void process (const float* const* inputs, int numInputs,
                  float* const* outputs, int numOutputs,
                  int numSamples, const EngineParameters& parameters) noexcept;

    const OutputMeter& getMeter() const noexcept { return meter; }
    double getSampleRate() const noexcept { return sampleRate; }
    const CrossoverFilter& getCrossover() const noexcept { return crossover; }

    /** Decibels to linear gain; non-finite means unity, -100 dB or less means silence. */
    static float outputDbToGain (float decibels) noexcept;

private:
    enum Ramp { width, balance, gain, power, monoBass, mono, sideSolo, swap, invertLeft, invertRight, numRamps };
    using RampValues = std::array<float, numRamps>;

    RampValues mapTargets (const EngineParameters&) const noexcept;
    RampValues advanceRamps() noexcept;
    RampValues rampTargets() const noexcept;
    CrossoverCoefficients advanceCoefficientRamps() noexcept;
    CrossoverCoefficients coefficientTargets() const noexcept;
    void jumpCoefficientRampsTo (const CrossoverCoefficients&) noexcept;
    bool anyRampMoving() const noexcept;

    void processBypassed (const float* const* inputs, int numInputs, float* const* outputs, int numOutputs,
                          int numSamples, float monoBassFreq) noexcept;

    template <bool stereo>
    void processChannels (const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                          int numSamples, OutputMeter::Sums& sums) noexcept;

    template <bool rampsMoving, bool stereo>
    void processRange (const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                       int start, int end, OutputMeter::Sums& sums) noexcept;

    double sampleRate = 44100.0;
    std::array<juce::SmoothedValue<float>, numRamps> ramps;
    std::array<juce::SmoothedValue<float>, 3> coefficientRamps;
    CrossoverFilter crossover;
    OutputMeter meter;
};
