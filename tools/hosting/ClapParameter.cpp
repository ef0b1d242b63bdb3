/*
 * Bridges one CLAP parameter to the framework's normalised parameter API by mapping 0..1 in a
 * straight line onto the plug-in's min..max. A host write goes through setValue, which records the
 * plain value and leaves it in a pending slot until the instance collects it with
 * takePendingValue. Values the plug-in reports arrive through updateFromPlugin and reach the
 * framework's listeners. Text conversion asks the plug-in's params extension and falls back to
 * bare numbers.
 */
#include "ClapParameter.h"

#include <cmath>
#include <cstring>

ClapParameter::ClapParameter (const clap_plugin& pluginToAsk, const clap_plugin_params& paramsExtension,
                              const clap_param_info& parameterInfo, double initialPlainValue, std::function<void()> onHostChange)
    : plugin (pluginToAsk), params (paramsExtension), info (parameterInfo), hostChanged (std::move (onHostChange)),
      plainValue (initialPlainValue)
{
}

double ClapParameter::toPlain (float normalised) const noexcept
{
    // Input outside 0..1 is clamped first. Example: range 0 to 10, stepped, normalised 0.33 gives
    // 3.3, which rounds to 3.
    const auto plain = info.min_value + static_cast<double> (juce::jlimit (0.0f, 1.0f, normalised)) * (info.max_value - info.min_value);
    return isStepped() ? std::round (plain) : plain;
}

float ClapParameter::toNormalised (double plain) const noexcept
{
    const auto span = info.max_value - info.min_value;
    // Example: range -12 to 12 with plain 0 gives 0.5. An empty or inverted range always gives 0.
    return span > 0.0 ? static_cast<float> (juce::jlimit (0.0, 1.0, (plain - info.min_value) / span)) : 0.0f;
}

void ClapParameter::updateFromPlugin (double plain)
{
    plainValue = plain;
    sendValueChangedMessageToListeners (toNormalised (plain));
}

bool ClapParameter::takePendingValue (double& plain) noexcept
{
    // The acquire exchange pairs with the release store in setValue, so the pendingValue read
    // below is the one stored before the flag. Clearing the flag hands each set over at most once,
    // and of several sets only the latest survives.
    if (! hasPendingValue.exchange (false, std::memory_order_acquire))
        return false;

    plain = pendingValue.load (std::memory_order_relaxed);
    return true;
}

float ClapParameter::getValue() const
{
    return toNormalised (plainValue.load());
}

void ClapParameter::setValue (float normalised)
{
    const auto plain = toPlain (normalised);
    plainValue = plain;
    pendingValue.store (plain, std::memory_order_relaxed);
    hasPendingValue.store (true, std::memory_order_release);
    hostChanged();
}

float ClapParameter::getDefaultValue() const
{
    return toNormalised (info.default_value);
}

juce::String ClapParameter::getName (int maximumLength) const
{
    // strnlen stops at the array's size, so a name that fills the buffer without a terminator is
    // not read past its end.
    return juce::String::fromUTF8 (info.name, static_cast<int> (strnlen (info.name, sizeof (info.name)))).substring (0, maximumLength);
}

juce::String ClapParameter::getText (float normalised, int maximumLength) const
{
    char text[CLAP_NAME_SIZE] {};
    // Without value_to_text, or when it reports failure, the plain value is shown as a bare
    // number.
    if (params.value_to_text == nullptr || ! params.value_to_text (&plugin, info.id, toPlain (normalised), text, sizeof (text)))
        return juce::String (toPlain (normalised)).substring (0, maximumLength);

    // Forces a terminator in case the plug-in filled the whole buffer.
    text[sizeof (text) - 1] = 0;
    return juce::String::fromUTF8 (text).substring (0, maximumLength);
}

float ClapParameter::getValueForText (const juce::String& text) const
{
    double plain = 0.0;
    if (params.text_to_value == nullptr || ! params.text_to_value (&plugin, info.id, text.toRawUTF8(), &plain) || ! std::isfinite (plain))
        return getValue();

    return toNormalised (plain);
}

int ClapParameter::getNumSteps() const
{
    if (! isStepped())
        return juce::AudioProcessor::getDefaultNumParameterSteps();

    // A stepped range of 0 to 4 gives 5 steps. The floor of 2 covers ranges narrower than one
    // step.
    return juce::jmax (2, static_cast<int> (std::round (info.max_value - info.min_value)) + 1);
}

bool ClapParameter::isDiscrete() const
{
    return isStepped();
}

bool ClapParameter::isBoolean() const
{
    return isStepped() && info.min_value == 0.0 && info.max_value == 1.0;
}

bool ClapParameter::isAutomatable() const
{
    return (info.flags & CLAP_PARAM_IS_AUTOMATABLE) != 0;
}

juce::String ClapParameter::getParameterID() const
{
    return juce::String (info.id);
}
