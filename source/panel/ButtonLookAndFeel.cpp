#include "TarvelGUI.h"

#include "PanelGraphics.h"

void TarvelGUI::ButtonLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                                     bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    if (button.getButtonText().isEmpty())
        drawPowerButton (g, button);
    else
        drawTextSwitch (g, button, shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown);
}

void TarvelGUI::ButtonLookAndFeel::drawTextSwitch (juce::Graphics& g, juce::ToggleButton& button, bool highlightedOrDown) const
{
    const auto s = owner.getScale();
    const auto powerOn = owner.isPowerOn();
    const auto lit = powerOn && button.getToggleState();
    const auto r = button.getLocalBounds().toFloat().reduced (s);

    // With the power off no switch is drawn lit, whatever its own state.
    const auto fill = lit ? juce::Colour (0xFF42108E).interpolatedWith (juce::Colour (0xFF121419), 0.38f)
                          : juce::Colour (highlightedOrDown ? 0xFF1E2024 : 0xFF121419);

    g.setColour (juce::Colour (0x57000000));
    g.fillRoundedRectangle (r.translated (0.0f, s), 5.0f * s);
    g.setColour (fill);
    g.fillRoundedRectangle (r, 5.0f * s);

    if (lit)
    {
        g.setColour (juce::Colour (0x14912DFF));
        g.fillRoundedRectangle (r.expanded (3.0f * s), 7.0f * s);
    }

    g.setColour (lit ? juce::Colour (0xFAB55BFF) : juce::Colour (0xFF4E5460).withAlpha (0.64f));
    g.drawRoundedRectangle (r, 5.0f * s, 1.15f * s);

    if (lit)
    {
        g.setColour (juce::Colour (0xFFEBDDFF).withAlpha (0.19f));
        g.drawRoundedRectangle (r.reduced (2.5f * s), 3.3f * s, 0.75f * s);
    }

    g.setColour (lit ? juce::Colour (0xFFF1F4F9) : PanelGraphics::colourAt (0xF1F4F9, powerOn ? 0.76f : 0.42f));
    g.setFont (PanelGraphics::font (11.6f * s));
    const auto inset = static_cast<int> (4.0f * s);
    g.drawFittedText (button.getButtonText(), button.getLocalBounds().reduced (inset), juce::Justification::centred, 1);
}

void TarvelGUI::ButtonLookAndFeel::drawPowerButton (juce::Graphics& g, juce::ToggleButton& button) const
{
    const auto s = owner.getScale();
    const auto on = button.getToggleState();
    const auto r = button.getLocalBounds().toFloat().reduced (s);

    const auto t = 0.88f * juce::jmin (r.getWidth(), r.getHeight());
    const auto square = r.withSizeKeepingCentre (t, t);

    g.setColour (juce::Colour (0x85000000));
    g.fillEllipse (square.translated (0.0f, 1.8f * s));

    const auto ring = square.reduced (0.075f * t);
    g.setGradientFill (PanelGraphics::verticalGradient (juce::Colour (0xFF434854), juce::Colour (0xFF1D2027), ring));
    g.fillEllipse (ring);
    g.setColour (juce::Colour (0xEB4E5460));
    g.drawEllipse (ring, 1.1f * s);

    const auto face = square.reduced (0.18f * t);
    g.setColour (juce::Colour (0xFF08090C));
    g.fillEllipse (face);

    if (on)
    {
        g.setColour (juce::Colour (0x13912DFF));
        g.fillEllipse (face.expanded (10.0f * s));
        g.setColour (juce::Colour (0x21912DFF));
        g.fillEllipse (face.expanded (6.0f * s));
        g.setColour (juce::Colour (0xE642108E));
        g.drawEllipse (face.expanded (2.5f * s), 4.0f * s);
        g.setColour (juce::Colour (0xFF912DFF));
        g.drawEllipse (face.expanded (s), 2.2f * s);
        g.setColour (juce::Colour (0xB8EBDDFF));
        g.drawEllipse (face, 0.85f * s);
    }

    const auto diameter = face.getWidth();
    const auto centre = face.getCentre();

    juce::Path symbol;
    symbol.addCentredArc (centre.x, centre.y + 0.035f * diameter, 0.3f * diameter, 0.3f * diameter, 0.0f,
                          0.22f * juce::MathConstants<float>::pi, 1.78f * juce::MathConstants<float>::pi, true);
    symbol.startNewSubPath (centre.x, face.getY() + 0.12f * diameter);
    symbol.lineTo (centre.x, centre.y + 0.02f * diameter);

    g.setColour (juce::Colour (on ? 0xFFEBDDFF : 0xFF5E6470));
    g.strokePath (symbol, juce::PathStrokeType (juce::jmax (0.055f * diameter, 2.7f * s), juce::PathStrokeType::curved,
                                                juce::PathStrokeType::rounded));
}
