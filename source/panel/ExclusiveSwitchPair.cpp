/*
 * Links two buttons and their parameters so that a user's click turning one on turns the other
 * off. The constructor listens to both parameters' gestures and takes over both buttons' onClick.
 * The destructor undoes both, so the pair must be destroyed before its buttons and parameters. A
 * gesture start marks its switch, and the switch's next click uses up that mark.
 */
#include "ExclusiveSwitchPair.h"

ExclusiveSwitchPair::ExclusiveSwitchPair (juce::Button& firstSwitch, juce::AudioProcessorParameter& firstParameter,
                                          juce::Button& secondSwitch, juce::AudioProcessorParameter& secondParameter)
    : first { firstSwitch, firstParameter }, second { secondSwitch, secondParameter }
{
    first.parameter.addListener (this);
    second.parameter.addListener (this);
    // This replaces any onClick the buttons had before.
    first.button.onClick = [this] { switchClicked (first, second); };
    second.button.onClick = [this] { switchClicked (second, first); };
}

ExclusiveSwitchPair::~ExclusiveSwitchPair()
{
    first.button.onClick = nullptr;
    second.button.onClick = nullptr;
    first.parameter.removeListener (this);
    second.parameter.removeListener (this);
}

void ExclusiveSwitchPair::parameterGestureChanged (int parameterIndex, bool gestureIsStarting)
{
    if (! gestureIsStarting)
        return;

    // The listener is shared, so the index tells which of the two parameters started the gesture.
    for (auto* candidate : { &first, &second })
        if (candidate->parameter.getParameterIndex() == parameterIndex)
            candidate->userGestureStarted = true;
}

void ExclusiveSwitchPair::switchClicked (Switch& clicked, Switch& other)
{
    // The mark is cleared whatever the outcome, so a later host change on this switch is not taken
    // for the user.
    const auto byUser = std::exchange (clicked.userGestureStarted, false);

    // Nothing happens when the click turned the switch off, or when the other switch is already
    // off.
    if (byUser && clicked.button.getToggleState() && other.button.getToggleState())
        other.button.setToggleState (false, juce::sendNotificationSync);
}
