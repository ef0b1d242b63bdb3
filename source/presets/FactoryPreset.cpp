/*
 * Holds the ten built-in presets in a fixed table and answers lookups on it. getNames reads the
 * rows in table order for the menu, findOrNeutral searches the same rows by name, and
 * getParameterValues turns one row into the nine ID and value pairs a load writes. The table is
 * built once and only read afterwards.
 */
#include "FactoryPreset.h"

#include "processor/ParameterIds.h"

namespace
{
    // "Neutral" comes first: it is also what any unknown name falls back to.
    const std::array<FactoryPreset, 10> table { {
        //  name             width  mbOn   mbFreq  bal  mono   side   swap   invL   invR
        { "Neutral",         100.0f, false, 120.0f, 0.0f, false, false, false, false, false },
        { "Wide 125",        125.0f, false, 120.0f, 0.0f, false, false, false, false, false },
        { "Wide 150",        150.0f, false, 120.0f, 0.0f, false, false, false, false, false },
        { "Narrow 75",        75.0f, false, 120.0f, 0.0f, false, false, false, false, false },
        { "Mono Bass 100",   100.0f, true,  100.0f, 0.0f, false, false, false, false, false },
        { "Mono Bass 120",   100.0f, true,  120.0f, 0.0f, false, false, false, false, false },
        { "Mono Bass 180",   100.0f, true,  180.0f, 0.0f, false, false, false, false, false },
        { "Mono Check",      100.0f, false, 120.0f, 0.0f, true,  false, false, false, false },
        { "Side Check",      100.0f, false, 120.0f, 0.0f, false, true,  false, false, false },
        { "Swap L-R",        100.0f, false, 120.0f, 0.0f, false, false, true,  false, false },
    } };

    // Switch parameters take plain values, so a true field becomes 1.0 and a false one 0.0; the
    // "Mono Check" row, for example, yields mono = 1.0.
    float switchValue (bool on) { return on ? 1.0f : 0.0f; }
}

std::array<std::pair<const char*, float>, 9> FactoryPreset::getParameterValues() const
{
    namespace id = ParameterIds;

    // Continuous fields pass through unchanged: "Mono Bass 180" gives width 100, monoBassEnabled
    // 1.0 and monoBassFreq 180.
    return { { { id::width, width },
               { id::monoBassEnabled, switchValue (monoBassEnabled) },
               { id::monoBassFreq, monoBassFreq },
               { id::balance, balance },
               { id::mono, switchValue (mono) },
               { id::sideMonitor, switchValue (sideMonitor) },
               { id::swapLR, switchValue (swapLR) },
               { id::invertL, switchValue (invertL) },
               { id::invertR, switchValue (invertR) } } };
}

juce::StringArray FactoryPreset::getNames()
{
    juce::StringArray names;
    for (const auto& preset : table)
        names.add (preset.name);
    return names;
}

const FactoryPreset& FactoryPreset::findOrNeutral (const juce::String& name)
{
    // This is a linear search where the first matching row wins. "wide 125" matches no row, so it
    // returns the fallback with width 100.
    for (const auto& preset : table)
        if (name == preset.name)
            return preset;

    return table.front();
}
