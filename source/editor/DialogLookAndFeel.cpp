/*
 * Draws the editor's dialogs and text buttons. The constructor sets the dialog colours, and
 * drawAlertBox paints the gradient box and the centred text. On every paint drawAlertBox also
 * moves the window's text buttons to the places getButtonBounds works out from the window's size.
 * drawButtonFrame is the shared rounded key: drawButtonBackground uses it here, and other code can
 * call it directly with a dimming alpha.
 */
#include "DialogLookAndFeel.h"

#include "panel/Palette.h"
#include "panel/PanelGraphics.h"

#include <cmath>

namespace
{
    // Corner radius shared by the button frames and the dialog box.
    constexpr float cornerSize = 5.0f;

    // std::round sends halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
    int roundHalfAway (float value) { return static_cast<int> (std::round (value)); }
}

DialogLookAndFeel::DialogLookAndFeel()
{
    setColour (juce::AlertWindow::textColourId, Palette::Dialog::text);
    setColour (juce::TextEditor::backgroundColourId, Palette::Dialog::fieldBackground);
    setColour (juce::TextEditor::textColourId, Palette::Dialog::fieldText);
    setColour (juce::TextEditor::highlightedTextColourId, Palette::Dialog::fieldHighlightedText);
    setColour (juce::TextEditor::outlineColourId, Palette::Dialog::fieldOutline);
    setColour (juce::TextEditor::focusedOutlineColourId, Palette::Dialog::fieldFocusedOutline);
    setColour (juce::TextButton::textColourOffId, Palette::Dialog::buttonText);
    setColour (juce::TextButton::textColourOnId, Palette::Dialog::buttonText);
}

juce::Rectangle<int> DialogLookAndFeel::getButtonBounds (int index, int numButtons, int dialogWidth, int dialogHeight)
{
    const auto w = static_cast<float> (dialogWidth);
    const auto h = static_cast<float> (dialogHeight);
    // Buttons fill a band from 72% to 90% of the dialog height; a height of 200 gives top 144 and
    // height 36.
    const auto top = roundHalfAway (0.72f * h);
    const auto height = roundHalfAway (0.18f * h);

    // A lone button is 34% of the width and centred: a width of 400 gives width 136 at x 132.
    if (numButtons == 1 && index == 0)
    {
        const auto width = 0.34f * w;
        return { roundHalfAway ((w - width) * 0.5f), top, roundHalfAway (width), height };
    }

    // With two or more buttons only indices 0 and 1 are placed; a third button, a negative index
    // or a count below one gets empty bounds and keeps the framework's position.
    if (numButtons < 2 || index < 0 || index > 1)
        return {};

    // Two buttons of 30% each sit 3% of the width apart, around the middle; a width of 400 puts
    // them at x 74 and x 206, each 120 wide.
    const auto x = index == 0 ? 0.5f * w - 0.3f * w - 0.015f * w : 0.5f * w + 0.015f * w;
    return { roundHalfAway (x), top, roundHalfAway (0.3f * w), height };
}

void DialogLookAndFeel::drawButtonFrame (juce::Graphics& g, juce::Rectangle<float> area, bool highlighted, bool pressed,
                                         float alphaScale)
{
    // Pressed wins over highlighted.
    const auto fill = pressed ? Palette::Dialog::pressedButton
                              : highlighted ? Palette::Dialog::highlightedButton : Palette::Dialog::button;
    // alphaScale dims the fill and the outline alike.
    g.setColour (PanelGraphics::withAlphaScaled (fill, alphaScale));
    g.fillRoundedRectangle (area, cornerSize);
    g.setColour (PanelGraphics::withAlphaScaled (Palette::Dialog::buttonOutline, alphaScale));
    g.drawRoundedRectangle (area, cornerSize, 1.0f);
}

void DialogLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The half-pixel inset keeps the 1-pixel outline inside the button; jmax stops a button under
    // one pixel wide or high from giving a negative size.
    const juce::Rectangle<float> area (0.5f, 0.5f, juce::jmax (0.0f, static_cast<float> (button.getWidth()) - 1.0f),
                                       juce::jmax (0.0f, static_cast<float> (button.getHeight()) - 1.0f));
    // The framework's background colour is ignored, and the frame is drawn at full alpha.
    drawButtonFrame (g, area, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
}

juce::Font DialogLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // 90% of the button height, capped at 16: a 36-high button gets 16, and a 14-high one gets
    // 12.6.
    return PanelGraphics::font (juce::jmin (0.9f * static_cast<float> (buttonHeight), 16.0f), true);
}

juce::Font DialogLookAndFeel::getAlertWindowTitleFont() { return PanelGraphics::font (20.0f, true); }

juce::Font DialogLookAndFeel::getAlertWindowMessageFont() { return PanelGraphics::font (16.0f, false); }

void DialogLookAndFeel::placeButtons (juce::AlertWindow& window)
{
    // The window's own layout brings its buttons to the front in the order they were added,
    // so the text buttons among its children come in that order.
    juce::Array<juce::Component*> buttons;
    // Only text buttons are gathered; text editors and other children are left alone.
    for (auto* child : window.getChildren())
        if (dynamic_cast<juce::TextButton*> (child) != nullptr)
            buttons.add (child);

    // Empty bounds leave a button where the window's layout put it.
    for (int i = 0; i < buttons.size(); ++i)
        if (const auto bounds = getButtonBounds (i, buttons.size(), window.getWidth(), window.getHeight()); ! bounds.isEmpty())
            buttons[i]->setBounds (bounds);
}

void DialogLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& window, const juce::Rectangle<int>& textArea,
                                      juce::TextLayout& textLayout)
{
    // The buttons are placed on every paint, as the window's own layout knows nothing of
    // this look and puts them back whenever its content changes.
    placeButtons (window);

    // The box covers the whole window.
    const auto bounds = window.getLocalBounds().toFloat();
    g.setGradientFill (PanelGraphics::verticalGradient (Palette::Dialog::backgroundTop, Palette::Dialog::backgroundBottom,
                                                        bounds));
    g.fillRoundedRectangle (bounds, cornerSize);
    g.setColour (Palette::Dialog::outline);
    g.drawRoundedRectangle (bounds, cornerSize, 1.0f);

    const auto area = textArea.toFloat();
    // The layout is centred across textArea and starts 10% of its height from the top; an area 300
    // wide with a layout 200 wide starts 50 in.
    textLayout.draw (g, { area.getX() + (area.getWidth() - textLayout.getWidth()) * 0.5f,
                          area.getY() + 0.1f * area.getHeight(),
                          textLayout.getWidth(), textLayout.getHeight() });
}
