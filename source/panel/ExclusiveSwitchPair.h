#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Keeps two switches from being on together when the user clicks one of them on: the
    other one goes off. The host, a preset or an undo may still switch both on.

    A switch's parameter attachment reports a host change as a click too, so a user's
    click is told apart by the change gesture the attachment opens for it; the host's
    changes never open one. */
class ExclusiveSwitchPair : private juce::AudioProcessorParameter::Listener
{
public:
    ExclusiveSwitchPair (juce::Button& firstSwitch, juce::AudioProcessorParameter& firstParameter,
                         juce::Button& secondSwitch, juce::AudioProcessorParameter& secondParameter);
    ~ExclusiveSwitchPair() override;

private:
    struct Switch
    {
        juce::Button& button;
        juce::AudioProcessorParameter& parameter;
        bool userGestureStarted = false;
    };

    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    void switchClicked (Switch& clicked, Switch& other);

    Switch first, second;

    JUCE_DECLARE_NON_COPYABLE (ExclusiveSwitchPair)
};
