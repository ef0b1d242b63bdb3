#pragma once

#include <clap/ext/params.h>
#include <clap/plugin.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

/** One parameter of a hosted CLAP plug-in, through the framework's parameter interface. The
    framework counts in normalised values and CLAP in plain ones: normalised 0 to 1 spans the
    plug-in's plain range in a straight line (a stepped parameter's to whole steps). Texts come
    from the plug-in. A value the host sets waits here until the instance hands it over. */
class ClapParameter final : public juce::HostedAudioProcessorParameter
{
public:
    /** onHostChange is called, on the setting thread, whenever the host sets a value. */
    ClapParameter (const clap_plugin&, const clap_plugin_params&, const clap_param_info&, double initialPlainValue,
                   std::function<void()> onHostChange);

    clap_id getClapId() const noexcept { return info.id; }
    void* getCookie() const noexcept { return info.cookie; }
    const clap_param_info& getInfo() const noexcept { return info; }

    double getPlainValue() const noexcept { return plainValue.load(); }
    double toPlain (float normalised) const noexcept;
    float toNormalised (double plain) const noexcept;

    /** A value the plug-in reports: shown to the host, and passed on to its listeners. */
    void updateFromPlugin (double plain);

    /** The value the host set last, if the plug-in has not been handed it yet. */
    bool takePendingValue (double& plain) noexcept;

    float getValue() const override;
    void setValue (float normalised) override;
    float getDefaultValue() const override;
    juce::String getName (int maximumLength) const override;
    juce::String getLabel() const override { return {}; }
    juce::String getText (float normalised, int maximumLength) const override;
    /** The plug-in's reading of a text; where it reads none, the current value. */
    float getValueForText (const juce::String&) const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    bool isAutomatable() const override;
    juce::String getParameterID() const override;

private:
    bool isStepped() const noexcept { return (info.flags & CLAP_PARAM_IS_STEPPED) != 0; }

    const clap_plugin& plugin;
    const clap_plugin_params& params;
    clap_param_info info;
    std::function<void()> hostChanged;

    std::atomic<double> plainValue;
    std::atomic<double> pendingValue { 0.0 };
    std::atomic<bool> hasPendingValue { false };
};
