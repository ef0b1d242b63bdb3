#pragma once

#include "ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

/** The plain values of every parameter side by side in one cache line, for the audio thread.
    The framework keeps each value in an object of its own, scattered over the heap: reading
    eleven of them at the start of each block, after the rest of a session has pushed them out
    of the caches, costs more than the block's own arithmetic on short blocks. The copies
    follow the framework's values on every change, on whichever thread makes it. */
class ParameterMirror
{
public:
    explicit ParameterMirror (juce::AudioProcessorValueTreeState&);
    ~ParameterMirror();

    float get (const ParameterSpec& spec) const noexcept
    {
        return values[Parameters::indexOf (spec)].load (std::memory_order_relaxed);
    }

private:
    /** Copies one parameter's value whenever the framework's changes. */
    class Follower : public juce::AudioProcessorValueTreeState::Listener
    {
    public:
        Follower (std::atomic<float>& sourceValue, std::atomic<float>& copiedValue) noexcept;
        void parameterChanged (const juce::String&, float) override;

    private:
        std::atomic<float>& source;
        std::atomic<float>& copy;
    };

    juce::AudioProcessorValueTreeState& state;
    alignas (64) std::array<std::atomic<float>, Parameters::all.size()> values {};
    std::vector<std::unique_ptr<Follower>> followers;

    JUCE_DECLARE_NON_COPYABLE (ParameterMirror)
};
