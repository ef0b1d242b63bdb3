#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <utility>

/** One row of the built-in preset table. A factory preset sets the nine parameters
    below and never touches power or output, so loading one keeps the bypass state
    and the gain the user chose. */
struct FactoryPreset
{
    const char* name;
    float width;            // per cent
    bool monoBassEnabled;
    float monoBassFreq;     // hertz
    float balance;
    bool mono;
    bool sideMonitor;
    bool swapLR;
    bool invertL;
    bool invertR;

    /** Parameter ID and plain value, in the order a load writes them; switches as 1 or 0. */
    std::array<std::pair<const char*, float>, 9> getParameterValues() const;

    /** The ten names in menu order. */
    static juce::StringArray getNames();

    /** The row whose name matches exactly, letter case included; "Neutral" for any other name. */
    static const FactoryPreset& findOrNeutral (const juce::String& name);
};
