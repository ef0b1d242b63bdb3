/*
 * Turns each parameter table entry into a framework parameter, in table order. Switches become
 * bool parameters, and knobs become float parameters with the table's range, step and skew, shown
 * either in the framework's text or in the panel's readouts.
 */
#include "ParameterLayout.h"

#include "ParameterTable.h"
#include "ReadoutTextParameter.h"

namespace
{
    constexpr int parameterVersionHint = 1;

    std::unique_ptr<juce::RangedAudioParameter> makeParameter (const ParameterSpec& spec, ParameterTexts texts)
    {
        const juce::ParameterID id { spec.id, parameterVersionHint };

        // A toggle defaults to on when its default value is at least 0.5.
        if (spec.kind == ParameterSpec::Kind::toggle)
            return std::make_unique<juce::AudioParameterBool> (id, spec.name, spec.defaultValue >= 0.5f);

        const juce::NormalisableRange<float> range { spec.minimum, spec.maximum, spec.step, spec.skew() };
        const auto knob = KnobValueText::forParameter (spec.id);

        // A knob with no readout stays a plain float parameter.
        if (texts == ParameterTexts::readouts && knob.has_value())
            return std::make_unique<ReadoutTextParameter> (id, spec.name, range, spec.defaultValue, *knob);

        return std::make_unique<juce::AudioParameterFloat> (id, spec.name, range, spec.defaultValue);
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout (ParameterTexts texts)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (const auto* spec : Parameters::all)
        layout.add (makeParameter (*spec, texts));

    return layout;
}
