#pragma once

#include "ControlRamps.h"
#include "CrossoverFilter.h"
#include "OutputMeter.h"

#include <array>
#include <limits>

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
    /** Sets the ramp lengths for the rate and jumps every control to its value. */
    void prepare (double sampleRate, const EngineParameters& parameters) noexcept;

    /** Processes one block. Input and output channels may be the same buffers. */
    void process (const float* const* inputs, int numInputs,
                  float* const* outputs, int numOutputs,
                  int numSamples, const EngineParameters& parameters) noexcept;

    const OutputMeter& getMeter() const noexcept { return meter; }
    double getSampleRate() const noexcept { return sampleRate; }

    /** Decibels to linear gain; non-finite means unity, -100 dB or less means silence. */
    static float outputDbToGain (float decibels) noexcept;

private:
    using Control = ControlRamps::Control;

    static ControlRamps::Values mapTargets (const EngineParameters&, float outputGain) noexcept;

    // The coefficients and the gain change only when their control does, so they are kept
    // rather than worked out (with tan and pow) on every block.
    const CrossoverCoefficients& coefficientsFor (float monoBassFreq) noexcept;
    float gainFor (float outputDb) noexcept;

    void processBypassed (const float* const* inputs, int numInputs, float* const* outputs, int numOutputs,
                          int numSamples, float monoBassFreq) noexcept;

    /** The per-sample factors the chain multiplies by, derived from the ramp values. */
    struct FrameGains
    {
        float swap, polarityLeft, polarityRight, monoBass, width, balanceLeft, balanceRight,
            mono, sideSolo, gain, power;
        bool neutral;
    };

    struct MidSide
    {
        float mid, side;
    };

    /** The gains for the ramp values that valueOf (control) gives. */
    template <typename ValueOf>
    static FrameGains gainsFrom (ValueOf valueOf) noexcept;
    static MidSide splitMidSide (const FrameGains&, float left, float right) noexcept;
    static void wetFrame (const FrameGains&, MidSide, MidSide crossed, float& wetLeft, float& wetRight) noexcept;

    /** Samples are processed in chunks of this size, staged through the scratch arrays below. */
    static constexpr int chunkSize = ControlRamps::maxRun;

    template <bool stereo>
    void processChannels (const float* inLeft, const float* inRight, float* outLeft, float* outRight,
                          int numSamples, OutputMeter::Sums& sums) noexcept;

    /** Whether a chunk's controls are all at rest (so the wet signal is the dry one), known
        for the whole chunk when the ramps have settled, or to be checked per sample. */
    enum class Neutrality
    {
        always,
        never,
        perSample
    };

    /** One chunk's channels in the host's buffer; the outputs may be the inputs. */
    struct ChunkIo
    {
        const float* inLeft;
        const float* inRight;
        float* outLeft;
        float* outRight;
        int count;
    };

    /** The previous chunk's output, already in the host's buffer, whose meter sums are still
        to be added. A mono chunk's right output is its left one. */
    struct PendingOutput
    {
        const float* left;
        const float* right;
        int count;
    };

    template <bool stereo, Neutrality neutrality, typename GainsAt, typename CoefficientsAt>
    void processChunk (const ChunkIo&, OutputMeter::Sums&, const PendingOutput&,
                       GainsAt gainsAt, CoefficientsAt coefficientsAt) noexcept;

    template <typename GainsAt>
    static void splitChunk (const float* inLeft, const float* inRight, float* dryLeft, float* dryRight,
                            float* mid, float* side, int count, GainsAt gainsAt) noexcept;

    template <bool stereo, Neutrality neutrality, typename GainsAt>
    static void finishChunk (const float* dryLeft, const float* dryRight, const float* mid, const float* side,
                             const float* allPassedMid, const float* highPassedSide, float* hostLeft, float* hostRight,
                             int count, GainsAt gainsAt) noexcept;

    /** Adds the pending outputs from..to to the meter sums. */
    static void addPendingSums (OutputMeter::Sums&, const PendingOutput&, int from, int to) noexcept;

    double sampleRate = 44100.0;
    ControlRamps ramps;

    float cachedCutoff = std::numeric_limits<float>::quiet_NaN();
    CrossoverCoefficients cachedCoefficients;
    float cachedGainDb = 0.0f;
    float cachedGain = 1.0f;

    // Scratch space for one chunk: per-sample ramp values while ramps move, the cleaned
    // input, mid and side, and both after the crossover. Each array starts a cache line.
    alignas (64) ControlRamps::Run rampRun;
    alignas (64) std::array<float, chunkSize> chunkDryLeft;
    alignas (64) std::array<float, chunkSize> chunkDryRight;
    alignas (64) std::array<float, chunkSize> chunkMid;
    alignas (64) std::array<float, chunkSize> chunkSide;
    alignas (64) std::array<float, chunkSize> chunkAllPassedMid;
    alignas (64) std::array<float, chunkSize> chunkHighPassedSide;
    CrossoverFilter crossover;
    OutputMeter meter;
};
