/*
 * Lays out and paints the output metering section from the paint context's layout, scale, power
 * state and meter readings. paintMeteringSection draws the section panel, splits it with areasIn
 * into two level meters and a correlation meter, and paints each in turn. The static layout
 * helpers hold no state and take the scale as an argument, so OpaqueCover calls the same ones to
 * find the opaque bar and track grounds; a change to a size or corner here also moves the holes
 * cut in the fills beneath.
 */
#include "MeterPainter.h"

#include "Palette.h"
#include "PanelGraphics.h"
#include "SectionPainter.h"

using namespace PanelGraphics;

namespace
{
    /** Green up to -15 dB, then amber, and red for the top three segments. */
    juce::Colour segmentColour (int index)
    {
        // t runs from 0 to 1 over the 24 segments, in steps of 1/23. Indices 21 to 23 are above
        // 0.9 (21/23 is about 0.913), and 18 to 20 are above 0.74 (17/23 is about 0.739). That
        // leaves 0 to 17 green, and segment 17 tops out at -15 dB.
        const auto t = static_cast<float> (index) / (MeterPainter::numSegments - 1);
        if (t > 0.9f)
            return Palette::Meter::peakSegment;
        if (t > 0.74f)
            return Palette::Meter::highSegment;
        return Palette::Meter::lowSegment;
    }
}

MeterPainter::MeterPainter (juce::Graphics& graphics, const PanelPaintContext& paintContext)
    : g (graphics), context (paintContext), s (paintContext.layout.scale)
{
}

int MeterPainter::litSegmentCount (float levelDb, bool powerOn) noexcept
{
    if (! powerOn)
        return 0;

    // Maps -60 dB to 0 and 0 dB to 1, for example -30 dB gives 0.5 and so 12 segments. nearbyint
    // makes -58.75 dB, which is exactly half a segment, round to 0.
    const auto fraction = juce::jlimit (0.0f, 1.0f, (levelDb + 60.0f) / 60.0f);
    return static_cast<int> (std::nearbyint (fraction * numSegments));
}

MeterPainter::Areas MeterPainter::areasIn (juce::Rectangle<float> meteringSection, float s)
{
    // From the inset area, 30 units go to the title at the top, 46 go to the correlation meter at
    // the bottom, and 5 are left as a gap above it.
    auto a = meteringSection.reduced (12.0f * s, 9.0f * s);
    a.removeFromTop (30.0f * s);
    const auto correlation = a.removeFromBottom (46.0f * s);
    a.removeFromBottom (5.0f * s);
    // Taking the 7-unit gap out before halving gives the left and right meters equal heights.
    const auto left = a.removeFromTop ((a.getHeight() - 7.0f * s) / 2.0f);
    a.removeFromTop (7.0f * s);
    return { left, a, correlation };
}

MeterPainter::LevelMeterParts MeterPainter::levelMeterPartsIn (juce::Rectangle<float> area, float s)
{
    const auto label = area.removeFromLeft (20.0f * s);
    const auto readout = area.removeFromRight (51.0f * s);
    return { label, readout, area.reduced (2.0f * s, 5.0f * s) };
}

juce::Rectangle<float> MeterPainter::segment (juce::Rectangle<float> bar, int index, float s)
{
    // The segment width lets 24 segments and 23 gaps fill the bar exactly. For a 200-unit bar at s
    // = 1, the gap is max(1.1, 1.1) = 1.1 and each segment is (200 - 25.3) / 24, about 7.28 wide.
    const auto gap = juce::jmax (0.0055f * bar.getWidth(), 1.1f * s);
    const auto width = (bar.getWidth() - (numSegments - 1) * gap) / numSegments;
    return { bar.getX() + static_cast<float> (index) * (width + gap), bar.getY() + 2.0f * s, width, bar.getHeight() - 4.0f * s };
}

MeterPainter::CorrelationParts MeterPainter::correlationPartsIn (juce::Rectangle<float> area, float s)
{
    const auto header = area.removeFromTop (16.0f * s);
    return { header, area.reduced (2.0f * s, 4.0f * s) };
}

float MeterPainter::markerPosition (juce::Rectangle<float> track, float correlation)
{
    // The correlation is clamped first, so a 0.5 reading puts the marker three quarters of the way
    // along, and 2 puts it at the right end.
    return track.getX() + track.getWidth() * (juce::jlimit (-1.0f, 1.0f, correlation) + 1.0f) / 2.0f;
}

juce::String MeterPainter::levelReadout (float levelDb, bool powerOn)
{
    // The resting -100 dB of MeterReadings falls below the -99 cutoff, so a meter at rest shows no
    // number.
    return powerOn && levelDb > -99.0f ? juce::String (levelDb, 1) + " dB" : juce::String();
}

juce::String MeterPainter::correlationReadout (float correlation, bool powerOn)
{
    // Zero gets a "+"; negative values carry their own minus sign from the formatting.
    return powerOn ? (correlation >= 0.0f ? "+" : "") + juce::String (correlation, 2) : juce::String();
}

void MeterPainter::paintMeteringSection() const
{
    SectionPainter (g, context).paintSectionPanel (context.layout.meteringSection, "OUTPUT METERING", false);

    const auto areas = areasIn (context.layout.meteringSection, s);
    paintLevelMeter (areas.left, context.meters.levelLeftDb, "L");
    paintLevelMeter (areas.right, context.meters.levelRightDb, "R");
    paintCorrelationMeter (areas.correlation);
}

void MeterPainter::paintLevelMeter (juce::Rectangle<float> area, float levelDb, const juce::String& label) const
{
    const auto parts = levelMeterPartsIn (area, s);
    const auto bar = parts.bar;

    g.setColour (context.dimmable (Palette::Text::bright, 0.92f, 0.38f));
    g.setFont (font (10.2f * s));
    drawText (g, label, parts.label, juce::Justification::centredLeft);

    g.setColour (context.dimmable (Palette::Text::muted, 230.0f / 255.0f, 0.0f));
    g.setFont (font (8.8f * s));
    drawText (g, levelReadout (levelDb, context.powerOn), parts.readout, juce::Justification::centredRight);

    // The ground is painted opaque and is one of the shapes OpaqueCover leaves out of the fills
    // beneath.
    g.setColour (Palette::Meter::ground);
    g.fillRoundedRectangle (bar, barCornerSize (s));
    g.setColour (Palette::Meter::outline);
    g.drawRoundedRectangle (bar, barCornerSize (s), 0.8f * s);

    paintSegments (bar, litSegmentCount (levelDb, context.powerOn));
}

void MeterPainter::paintSegments (juce::Rectangle<float> bar, int lit) const
{
    for (int i = 0; i < numSegments; ++i)
    {
        const auto box = segment (bar, i, s);

        // Unlit segments are still drawn, in a dark colour, so that the whole row stays visible.
        if (i >= lit)
        {
            g.setColour (Palette::Meter::unlitSegment);
            g.fillRoundedRectangle (box, 1.15f * s);
            continue;
        }

        g.setColour (segmentColour (i));
        g.fillRoundedRectangle (box, 1.15f * s);

        // The gloss is a strip across the top of each lit segment, inset by 0.8 units, at least s
        // tall or a fifth of the segment's height.
        g.setColour (Palette::Meter::segmentGloss);
        g.fillRoundedRectangle ({ box.getX() + 0.8f * s, box.getY() + 0.8f * s, juce::jmax (0.0f, box.getWidth() - 1.6f * s),
                                  juce::jmax (0.2f * box.getHeight(), s) },
                                0.8f * s);
    }
}

void MeterPainter::paintCorrelationMeter (juce::Rectangle<float> area) const
{
    const auto c = context.meters.correlation;
    const auto [header, track] = correlationPartsIn (area, s);

    g.setFont (font (8.8f * s));
    g.setColour (context.dimmable (Palette::Text::muted, 0.88f, 0.38f));
    drawText (g, "CORRELATION", header, juce::Justification::centredLeft);

    g.setColour (context.dimmable (Palette::Text::bright, 209.0f / 255.0f, 0.0f));
    drawText (g, correlationReadout (c, context.powerOn), header, juce::Justification::centredRight);

    const auto trackCorner = trackCornerSize (track);
    g.setColour (Palette::Meter::ground);
    g.fillRoundedRectangle (track, trackCorner);
    g.setColour (Palette::Meter::outline);
    g.drawRoundedRectangle (track, trackCorner, 0.8f * s);

    const auto centreX = track.getCentreX();
    const auto lineTop = track.getY() + s;
    const auto lineBottom = track.getBottom() - s;
    g.setColour (context.dimmable (Palette::Text::bright, 0.22f, 0.10f));
    // The zero line is skipped on a track too short to fit it between the 1-unit insets.
    if (lineTop < lineBottom)
        g.drawVerticalLine (juce::roundToInt (centreX), lineTop, lineBottom);

    if (context.powerOn)
    {
        const auto negative = c < 0.0f;
        const auto marker = negative ? Palette::Meter::correlationNegative : Palette::Meter::correlationPositive;
        const auto p = markerPosition (track, c);

        g.setColour (colourAt (marker, negative ? 0.42f : 0.34f));
        // The fill spans from the centre to the marker and is at least s wide, so a correlation of
        // zero still shows a sliver.
        g.fillRoundedRectangle ({ juce::jmin (p, centreX), track.getY() + 2.0f * s, juce::jmax (std::abs (p - centreX), s),
                                  track.getHeight() - 4.0f * s },
                                0.32f * track.getHeight());

        const auto m = markerWidth (s);
        g.setColour (colourAt (marker, 1.0f));
        // The marker is centred on p and extends s beyond the track at the top and bottom.
        g.fillRoundedRectangle ({ p - m / 2.0f, track.getY() - s, m, track.getHeight() + 2.0f * s }, m / 2.0f);
    }

    // The box is 20 units taller than the track and shares its centre, so the three scale labels
    // sit level with the track's middle.
    const juce::Rectangle<float> scaleBox (track.getX(), track.getY() - 10.0f * s, track.getWidth(), track.getHeight() + 20.0f * s);
    g.setColour (context.dimmable (Palette::Text::muted, 0.68f, 0.28f));
    g.setFont (font (7.6f * s));
    drawText (g, "-1", scaleBox, juce::Justification::centredLeft);
    drawText (g, "0", scaleBox, juce::Justification::centred);
    drawText (g, "+1", scaleBox, juce::Justification::centredRight);
}
