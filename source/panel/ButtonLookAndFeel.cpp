/*
 * Draws the panel's toggle buttons. A button without text becomes the round power button, and any
 * other becomes a rounded text switch. Both read the scale and power state from owner, so turning
 * the power off removes the lit look from every text switch, while the power button shows only its
 * own toggle state.
 */
#include "TarvelGUI.h"

#include "Palette.h"
#include "PanelGraphics.h"

void TarvelGUI::ButtonLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                                     bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // An empty button text is what selects the power-button look.
    if (button.getButtonText().isEmpty())
        drawPowerButton (g, button);
    else
        drawTextSwitch (g, button, shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown);
}

juce::Rectangle<float> TarvelGUI::ButtonLookAndFeel::faceBounds (juce::Rectangle<float> switchBounds, float s)
{
    return switchBounds.reduced (s);
}

void TarvelGUI::ButtonLookAndFeel::drawTextSwitch (juce::Graphics& g, juce::ToggleButton& button, bool highlightedOrDown) const
{
    const auto s = owner.getScale();
    const auto powerOn = owner.isPowerOn();
    const auto lit = powerOn && button.getToggleState();
    // The face is the switch bounds less one scaled pixel on each side, and faceBounds is static
    // so it can be used from outside.
    const auto r = faceBounds (button.getLocalBounds().toFloat(), s);
    const auto corner = faceCornerSize (s);

    // With the power off no switch is drawn lit, whatever its own state.
    const auto fill = lit ? Palette::Switch::litTint.interpolatedWith (Palette::Switch::face, 0.38f)
                          : highlightedOrDown ? Palette::Switch::highlightedFace : Palette::Switch::face;

    g.setColour (Palette::Switch::shadow);
    // The shadow is the face shifted s down and painted first, leaving only a lower edge visible.
    g.fillRoundedRectangle (r.translated (0.0f, s), corner);
    g.setColour (fill);
    g.fillRoundedRectangle (r, corner);

    if (lit)
    {
        g.setColour (Palette::Switch::litGlow);
        g.fillRoundedRectangle (r.expanded (3.0f * s), 7.0f * s);
    }

    g.setColour (lit ? Palette::Switch::litOutline : Palette::Switch::outline.withAlpha (0.64f));
    g.drawRoundedRectangle (r, corner, 1.15f * s);

    if (lit)
    {
        g.setColour (Palette::Switch::litInnerOutline.withAlpha (0.19f));
        g.drawRoundedRectangle (r.reduced (2.5f * s), 3.3f * s, 0.75f * s);
    }

    // Unlit text is dimmed, more so with the power off (0.42) than with it on (0.76).
    g.setColour (lit ? Palette::Switch::text : PanelGraphics::colourAt (Palette::Switch::text, powerOn ? 0.76f : 0.42f));
    g.setFont (PanelGraphics::font (11.6f * s));
    // The inset is cut to whole pixels because the text is fitted into integer bounds.
    const auto inset = static_cast<int> (4.0f * s);
    g.drawFittedText (button.getButtonText(), button.getLocalBounds().reduced (inset), juce::Justification::centred, 1);
}

void TarvelGUI::ButtonLookAndFeel::drawPowerButton (juce::Graphics& g, juce::ToggleButton& button) const
{
    const auto s = owner.getScale();
    const auto on = button.getToggleState();
    const auto r = button.getLocalBounds().toFloat().reduced (s);

    // t is 88% of the shorter side. For example, a 40 × 30 area at s = 1 gives r of 38 × 28 and t
    // = 24.64, centred in r.
    const auto t = 0.88f * juce::jmin (r.getWidth(), r.getHeight());
    const auto square = r.withSizeKeepingCentre (t, t);

    g.setColour (Palette::PowerButton::shadow);
    g.fillEllipse (square.translated (0.0f, 1.8f * s));

    // The ring is inset 7.5% of t and the face 18%, so a band of the ring shows around the face.
    const auto ring = square.reduced (0.075f * t);
    g.setGradientFill (PanelGraphics::verticalGradient (Palette::PowerButton::ringTop, Palette::PowerButton::ringBottom, ring));
    g.fillEllipse (ring);
    g.setColour (Palette::PowerButton::ringOutline);
    g.drawEllipse (ring, 1.1f * s);

    const auto face = square.reduced (0.18f * t);
    g.setColour (Palette::PowerButton::face);
    g.fillEllipse (face);

    if (on)
    {
        g.setColour (Palette::PowerButton::outerGlow);
        g.fillEllipse (face.expanded (10.0f * s));
        g.setColour (Palette::PowerButton::innerGlow);
        g.fillEllipse (face.expanded (6.0f * s));
        g.setColour (Palette::PowerButton::haloShadow);
        g.drawEllipse (face.expanded (2.5f * s), 4.0f * s);
        g.setColour (Palette::PowerButton::halo);
        g.drawEllipse (face.expanded (s), 2.2f * s);
        g.setColour (Palette::PowerButton::faceRim);
        g.drawEllipse (face, 0.85f * s);
    }

    const auto diameter = face.getWidth();
    const auto centre = face.getCentre();

    juce::Path symbol;
    // The arc runs from 0.22π to 1.78π clockwise from twelve o'clock, which leaves a 0.44π gap at
    // the top for the stem.
    symbol.addCentredArc (centre.x, centre.y + 0.035f * diameter, 0.3f * diameter, 0.3f * diameter, 0.0f,
                          0.22f * juce::MathConstants<float>::pi, 1.78f * juce::MathConstants<float>::pi, true);
    // The stem runs from 0.12 of the diameter below the face top to just below the centre.
    symbol.startNewSubPath (centre.x, face.getY() + 0.12f * diameter);
    symbol.lineTo (centre.x, centre.y + 0.02f * diameter);

    g.setColour (on ? Palette::PowerButton::symbolOn : Palette::PowerButton::symbol);
    // The stroke is 5.5% of the face diameter, but never thinner than 2.7s.
    g.strokePath (symbol, juce::PathStrokeType (juce::jmax (0.055f * diameter, 2.7f * s), juce::PathStrokeType::curved,
                                                juce::PathStrokeType::rounded));
}
