#include "OpaqueCover.h"

#include "BackgroundPainter.h"
#include "MeterPainter.h"
#include "TarvelGUI.h"

float OpaqueCover::margin (float pixelsPerUnit)
{
    // A pixel on a hole's edge reaches up to a diagonal (1.4 pixels) past it, and a curve is
    // drawn as straight pieces up to 0.6 of a pixel inside it: two and a half device pixels
    // keep every such pixel wholly under the opaque shape.
    return 2.5f / pixelsPerUnit;
}

juce::Rectangle<float> OpaqueCover::insideRoundedRectangle (juce::Rectangle<float> r, float cornerSize, float pixelsPerUnit)
{
    // The corners are quarter ellipses, whose point nearest the inside lies 0.293 of the
    // corner size in from each side.
    const auto corner = juce::jmin (cornerSize, r.getWidth() / 2.0f, r.getHeight() / 2.0f);
    return r.reduced (0.3f * corner + margin (pixelsPerUnit));
}

juce::Rectangle<float> OpaqueCover::insideCircle (juce::Rectangle<float> square, float pixelsPerUnit)
{
    const auto side = square.getWidth() * juce::MathConstants<float>::sqrt2 / 2.0f - 2.0f * margin (pixelsPerUnit);
    return side > 0.0f ? square.withSizeKeepingCentre (side, side) : juce::Rectangle<float>();
}

juce::RectangleList<float> OpaqueCover::of (const PanelLayout& layout, float pixelsPerUnit)
{
    const auto s = layout.scale;
    juce::RectangleList<float> covered;

    for (const auto& knob : { layout.widthKnob, layout.cutoffKnob, layout.balanceKnob, layout.outputKnob })
        covered.add (insideCircle (TarvelGUI::RotaryLookAndFeel::bodyBounds (knob.toFloat(), s), pixelsPerUnit));

    for (const auto& button : { layout.monoBassButton, layout.monoButton, layout.sideSoloButton, layout.swapButton,
                                layout.invertLeftButton, layout.invertRightButton })
        covered.add (insideRoundedRectangle (TarvelGUI::ButtonLookAndFeel::faceBounds (button.toFloat(), s),
                                             TarvelGUI::ButtonLookAndFeel::faceCornerSize (s), pixelsPerUnit));

    const auto meters = MeterPainter::areasIn (layout.meteringSection, s);
    for (const auto& meter : { meters.left, meters.right })
        covered.add (insideRoundedRectangle (MeterPainter::levelMeterPartsIn (meter, s).bar, MeterPainter::barCornerSize (s), pixelsPerUnit));

    covered.add (insideRoundedRectangle (BackgroundPainter::brandBox (layout), BackgroundPainter::brandBoxCornerSize (s), pixelsPerUnit));

    const auto track = MeterPainter::correlationPartsIn (meters.correlation, s).track;
    covered.add (insideRoundedRectangle (track, MeterPainter::trackCornerSize (track), pixelsPerUnit));

    return covered;
}
