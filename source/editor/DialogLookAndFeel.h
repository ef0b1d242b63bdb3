#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The dark look of the preset dialogs and notices: a dark rounded box, centred text and
    two large buttons side by side (one when there is only one), and no icon. */
class DialogLookAndFeel : public juce::LookAndFeel_V4
{
public:
    DialogLookAndFeel();

    /** Where a dialog of this size puts button index (counted in the order the buttons were
        added) of numButtons; empty for a button that keeps the framework's position. */
    static juce::Rectangle<int> getButtonBounds (int index, int numButtons, int dialogWidth, int dialogHeight);

    /** The rounded key every text button of the editor is drawn as, with each colour's
        alpha scaled by alphaScale (the menu bar dims its disabled buttons this way). */
    static void drawButtonFrame (juce::Graphics&, juce::Rectangle<float> area, bool highlighted, bool pressed,
                                 float alphaScale = 1.0f);

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;

private:
    static void placeButtons (juce::AlertWindow&);
};
