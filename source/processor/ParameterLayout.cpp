#include "ParameterLayout.h"

#include "ParameterTable.h"

namespace
{
    constexpr int parameterVersionHint = 1;

    std::unique_ptr<juce::RangedAudioParameter> makeParameter (const ParameterSpec& spec)
    {
        const juce::ParameterID id { spec.id, parameterVersionHint };

        if (spec.kind == ParameterSpec::Kind::toggle)
            return std::make_unique<juce::AudioParameterBool> (id, spec.name, spec.defaultValue >= 0.5f);

        return std::make_unique<juce::AudioParameterFloat> (id, spec.name,
                                                            juce::NormalisableRange<float> { spec.minimum, spec.maximum,
                                                                                             spec.step, spec.skew() },
                                                            spec.defaultValue);
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (const auto* spec : Parameters::all)
        layout.add (makeParameter (*spec));

    return layout;
}
