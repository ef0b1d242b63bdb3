#include "ParameterMirror.h"

#include <cstdint>
#include <cstring>

namespace
{
    // Compared as bits, so that a NaN the host sent counts as unchanged.
    bool sameBits (float a, float b) noexcept
    {
        std::uint32_t bitsOfA, bitsOfB;
        std::memcpy (&bitsOfA, &a, sizeof a);
        std::memcpy (&bitsOfB, &b, sizeof b);
        return bitsOfA == bitsOfB;
    }
}

ParameterMirror::ParameterMirror (juce::AudioProcessorValueTreeState& stateToFollow) : state (stateToFollow)
{
    for (size_t i = 0; i < Parameters::all.size(); ++i)
    {
        auto& source = *state.getRawParameterValue (Parameters::all[i]->id);
        auto& follower = *followers.emplace_back (std::make_unique<Follower> (source, values[i]));
        state.addParameterListener (Parameters::all[i]->id, &follower);
        follower.parameterChanged ({}, 0.0f);
    }
}

ParameterMirror::~ParameterMirror()
{
    for (size_t i = 0; i < Parameters::all.size(); ++i)
        state.removeParameterListener (Parameters::all[i]->id, followers[i].get());
}

ParameterMirror::Follower::Follower (std::atomic<float>& sourceValue, std::atomic<float>& copiedValue) noexcept
    : source (sourceValue), copy (copiedValue)
{
}

void ParameterMirror::Follower::parameterChanged (const juce::String&, float)
{
    // Two threads may change the same parameter at once (the host's automation and a knob);
    // copying until the source still holds what was copied leaves the last change in place
    // whichever copy finishes last.
    for (;;)
    {
        const auto value = source.load();
        copy.store (value);
        if (sameBits (source.load(), value))
            return;
    }
}
