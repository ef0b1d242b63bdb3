#include "ParameterLayout.h"

#include "ParameterTable.h"
#include "panel/KnobValueText.h"

namespace
{
    constexpr int parameterVersionHint = 1;

    juce::AudioParameterFloatAttributes attributesFor (const ParameterSpec& spec, ParameterTexts texts)
    {
        const auto knob = KnobValueText::forParameter (spec.id);
        if (texts == ParameterTexts::framework || ! knob.has_value())
            return {};

        return juce::AudioParameterFloatAttributes()
            .withStringFromValueFunction ([kind = *knob] (float value, int maximumLength) {
                const auto text = KnobValueText::format (kind, static_cast<double> (value));
                return maximumLength > 0 ? text.substring (0, maximumLength) : text;
            })
            .withValueFromStringFunction ([kind = *knob] (const juce::String& text) {
                return static_cast<float> (KnobValueText::parse (kind, text));
            });
    }

    std::unique_ptr<juce::RangedAudioParameter> makeParameter (const ParameterSpec& spec, ParameterTexts texts)
    {
        const juce::ParameterID id { spec.id, parameterVersionHint };

        if (spec.kind == ParameterSpec::Kind::toggle)
            return std::make_unique<juce::AudioParameterBool> (id, spec.name, spec.defaultValue >= 0.5f);

        return std::make_unique<juce::AudioParameterFloat> (id, spec.name,
                                                            juce::NormalisableRange<float> { spec.minimum, spec.maximum,
                                                                                             spec.step, spec.skew() },
                                                            spec.defaultValue, attributesFor (spec, texts));
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout (ParameterTexts texts)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (const auto* spec : Parameters::all)
        layout.add (makeParameter (*spec, texts));

    return layout;
}
