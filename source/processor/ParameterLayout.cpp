#include "ParameterLayout.h"

#include "ParameterIds.h"

#include <cmath>

namespace
{
    constexpr int parameterVersionHint = 1;

    std::unique_ptr<juce::AudioParameterBool> makeSwitch (const char* id, const char* name, bool defaultValue)
    {
        return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, parameterVersionHint },
                                                           name, defaultValue);
    }

    std::unique_ptr<juce::AudioParameterFloat> makeFloat (const char* id, const char* name,
                                                          juce::NormalisableRange<float> range, float defaultValue)
    {
        return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, parameterVersionHint },
                                                            name, range, defaultValue);
    }
}

float monoBassFrequencySkew()
{
    return std::log (0.5f) / std::log ((120.0f - 40.0f) / (400.0f - 40.0f));
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    namespace id = ParameterIds;

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (makeSwitch (id::power, "Power", true),
                makeFloat (id::width, "Width", { 0.0f, 200.0f, 0.01f, 1.0f }, 100.0f),
                makeSwitch (id::monoBassEnabled, "Mono Bass", false),
                makeFloat (id::monoBassFreq, "Mono Bass Frequency", { 40.0f, 400.0f, 0.1f, monoBassFrequencySkew() }, 120.0f),
                makeFloat (id::balance, "Balance", { -100.0f, 100.0f, 0.01f, 1.0f }, 0.0f),
                makeSwitch (id::mono, "Mono", false),
                makeSwitch (id::sideMonitor, "Side Solo", false),
                makeSwitch (id::swapLR, "Swap L/R", false),
                makeSwitch (id::invertL, "Invert Left Polarity", false),
                makeSwitch (id::invertR, "Invert Right Polarity", false),
                makeFloat (id::output, "Output", { -18.0f, 12.0f, 0.01f, 1.0f }, 0.0f));
    return layout;
}
