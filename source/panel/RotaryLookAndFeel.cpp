/*
 * Paints the panel's rotary knobs as layered ellipses and arcs: a drop shadow, a gradient body, a
 * fixed track, a value arc while the knob is active, a cap with its sheen, a pointer and a centre
 * dot. The scale and activity come from the owning editor through owner, so a knob dims with the
 * power, and the cutoff knob also with Mono Bass. Each layer is painted over the one before. The
 * shadow and the body skip the areas that OpaqueCover reports the next opaque layer will cover.
 */
#include "TarvelGUI.h"

#include "OpaqueCover.h"
#include "Palette.h"
#include "PanelGraphics.h"

namespace
{
    // The arc runs from 1.25 π to 2.75 π. JUCE arc angles run clockwise from twelve o'clock, so
    // the unswept quarter turn is at the bottom.
    constexpr float arcStart = 1.25f * juce::MathConstants<float>::pi;
    constexpr float arcSweep = 1.5f * juce::MathConstants<float>::pi;

    juce::Path arc (juce::Point<float> centre, float radius, float fromAngle, float toAngle)
    {
        juce::Path path;
        // The final true starts a new subpath, so the path holds only this arc.
        path.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, fromAngle, toAngle, true);
        return path;
    }

    void strokeArc (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float thickness)
    {
        g.setColour (colour);
        g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    /** Leaves out the part of the ellipse that covered marks, which opaque artwork drawn next
        covers anyway. */
    void fillVerticalGradientEllipse (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour top, juce::Colour bottom,
                                      juce::Rectangle<float> covered = {})
    {
        // The gradient spans the whole box even when part of it is left out, so the visible
        // colours match an unbroken fill.
        g.setGradientFill (PanelGraphics::verticalGradient (top, bottom, box));
        PanelGraphics::fillEllipseAround (g, box, covered);
    }

    void outlineEllipse (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour, float thickness)
    {
        g.setColour (colour);
        g.drawEllipse (box, thickness);
    }
}

juce::Rectangle<float> TarvelGUI::RotaryLookAndFeel::bodyBounds (juce::Rectangle<float> sliderBounds, float s)
{
    // The body is a 4 s margin in, then the largest centred square. A 100 × 80 slider at scale 1
    // gives a 72 × 72 body.
    const auto bounds = sliderBounds.reduced (4.0f * s);
    const auto v = juce::jmin (bounds.getWidth(), bounds.getHeight());
    return bounds.withSizeKeepingCentre (v, v);
}

void TarvelGUI::RotaryLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                                     float, float, juce::Slider& slider)
{
    const auto s = owner.getScale();
    const auto active = owner.isKnobActive (slider);

    const auto knob = bodyBounds (juce::Rectangle<int> (x, y, width, height).toFloat(), s);
    const auto v = knob.getWidth();
    const auto centre = knob.getCentre();

    const auto radius = 0.445f * v;
    // The thickness follows the body size but never drops below 2 s.
    const auto thickness = juce::jmax (0.041f * v, 2.0f * s);
    // sliderPos runs from 0 to 1. A value of 0.5 gives 1.25 π + 0.75 π = 2 π, which points the
    // pointer straight up.
    const auto angle = arcStart + sliderPos * arcSweep;

    // The opaque body hides most of its shadow, and the opaque cap most of the body.
    const auto pixelsPerUnit = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto cap = knob.reduced (0.105f * v);

    g.setColour (Palette::Knob::shadow);
    // The shadow sits 2.2 s lower. Only the part under the body is left out, so the rim below the
    // body still shows.
    PanelGraphics::fillEllipseAround (g, knob.translated (0.0f, 2.2f * s), OpaqueCover::insideCircle (knob, pixelsPerUnit));

    // The body leaves out the area the cap will cover. The cap itself is later filled whole.
    fillVerticalGradientEllipse (g, knob, Palette::Knob::bodyTop, Palette::Knob::bodyBottom,
                                 OpaqueCover::insideCircle (cap, pixelsPerUnit));
    outlineEllipse (g, knob, Palette::Knob::bodyOutline, s);
    outlineEllipse (g, knob.reduced (2.2f * s), Palette::Knob::bodyHighlight, 0.65f * s);

    // The full track is drawn in every state. The groove is a thinner stroke along its middle.
    const auto track = arc (centre, radius, arcStart, arcStart + arcSweep);
    strokeArc (g, track, Palette::Knob::track, thickness);
    strokeArc (g, track, Palette::Knob::trackGroove, 0.28f * thickness);

    // An inactive knob shows no value arc, only the pointer in the plain colour.
    if (active)
    {
        // A soft glow under a bright core, widest stroke first.
        const auto value = arc (centre, radius, arcStart, angle);
        strokeArc (g, value, Palette::Knob::valueGlow, 2.45f * thickness);
        strokeArc (g, value, Palette::Knob::valueShadow, 1.18f * thickness);
        strokeArc (g, value, Palette::Knob::valueBody, 0.78f * thickness);
        strokeArc (g, value, Palette::Knob::valueCore, 0.44f * thickness);
        strokeArc (g, value, Palette::Knob::valueHighlight, 0.15f * thickness);
    }

    // The cap is painted after the arcs, so it lies over any inner spread of their strokes.
    fillVerticalGradientEllipse (g, cap, Palette::Knob::capTop, Palette::Knob::capBottom);
    outlineEllipse (g, cap, Palette::Knob::capOutline, s);
    outlineEllipse (g, cap.reduced (3.0f * s), Palette::Knob::capHighlight, 0.7f * s);

    // The sheen is an ellipse across the top of the cap, inset by 8% of the cap's width, with a
    // height of 0.42 of its own width.
    const auto sheenSquare = cap.reduced (0.08f * cap.getWidth());
    const auto sheen = sheenSquare.withHeight (0.42f * sheenSquare.getWidth());
    g.setGradientFill (juce::ColourGradient::vertical (Palette::Knob::capSheen, sheen.getY(),
                                                       Palette::Knob::capSheenEnd, sheen.getBottom()));
    g.fillEllipse (sheen);

    const auto pointerWidth = juce::jmax (0.02f * v, 2.25f * s);
    const auto pointerLength = 0.27f * v;
    juce::Path pointer;
    // The pointer is built pointing up from the origin, with 88% of its length above it. It is
    // then rotated by the value arc's angle and moved to the centre.
    pointer.addRoundedRectangle (-pointerWidth / 2.0f, -0.88f * pointerLength, pointerWidth, pointerLength, pointerWidth / 2.0f);
    pointer.applyTransform (juce::AffineTransform::rotation (angle).translated (centre));

    g.setColour (active ? Palette::Knob::activePointer : Palette::Knob::pointer);
    g.fillPath (pointer);
    if (active)
    {
        g.setColour (Palette::Knob::activePointerGlow);
        // An active pointer also gets a thin outline in the glow colour.
        g.strokePath (pointer, juce::PathStrokeType (1.4f * s, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }

    // The dot is a tenth of the body wide and is drawn last, so it covers the pointer's base.
    const auto dot = juce::Rectangle<float> (0.1f * v, 0.1f * v).withCentre (centre);
    g.setColour (Palette::Knob::centreDot);
    g.fillEllipse (dot);
    outlineEllipse (g, dot, Palette::Knob::centreDotOutline, 0.7f * s);
}
