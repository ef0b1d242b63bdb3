#include "ShownPanelState.h"

#include "MeterPainter.h"

namespace
{
    /** The pixels r touches, with one to spare. */
    juce::Rectangle<int> pixelsOf (juce::Rectangle<float> r)
    {
        return r.expanded (1.0f).getSmallestIntegerContainer();
    }

    /** A section with its accent glow, which reaches 3.4 s beyond its edge. */
    juce::Rectangle<int> sectionWithGlow (juce::Rectangle<float> section, float s)
    {
        return pixelsOf (section.expanded (3.4f * s));
    }

    /** The readout and the segments that went on or off. */
    void addLevelMeterChanges (juce::RectangleList<int>& areas, juce::Rectangle<float> area, float s,
                               const ShownPanelState::LevelMeter& now, const ShownPanelState::LevelMeter& before)
    {
        const auto parts = MeterPainter::levelMeterPartsIn (area, s);

        if (now.readout != before.readout)
            areas.add (pixelsOf (parts.readout));

        if (now.lit != before.lit)
            areas.add (pixelsOf (MeterPainter::segment (parts.bar, juce::jmin (now.lit, before.lit), s)
                                     .getUnion (MeterPainter::segment (parts.bar, juce::jmax (now.lit, before.lit) - 1, s))));
    }

    /** The bar runs from the track's centre to the marker, at least s wide: everything between
        the centre and both marker positions, the marker's overhang included. */
    juce::Rectangle<int> correlationBarSpan (juce::Rectangle<float> track, float s, float now, float before)
    {
        const auto centre = track.getCentreX();
        const auto p1 = MeterPainter::markerPosition (track, now);
        const auto p2 = MeterPainter::markerPosition (track, before);
        const auto halfMarker = MeterPainter::markerWidth (s) / 2.0f;

        const auto left = juce::jmin (centre, p1, p2) - halfMarker;
        const auto right = juce::jmax (centre + s, p1, p2) + halfMarker;
        return pixelsOf ({ left, track.getY() - s, right - left, track.getHeight() + 2.0f * s });
    }
}

ShownPanelState ShownPanelState::of (const PanelPaintContext& context, juce::Rectangle<int> panelBounds)
{
    const auto& meters = context.meters;
    const auto powerOn = context.powerOn;

    ShownPanelState state;
    state.bounds = panelBounds;
    state.powerOn = powerOn;
    state.monoBassOn = context.monoBassOn;
    state.monitorSwitchOn = context.monitorSwitchOn;
    state.left = { MeterPainter::litSegmentCount (meters.levelLeftDb, powerOn), MeterPainter::levelReadout (meters.levelLeftDb, powerOn) };
    state.right = { MeterPainter::litSegmentCount (meters.levelRightDb, powerOn), MeterPainter::levelReadout (meters.levelRightDb, powerOn) };
    state.correlationReadout = MeterPainter::correlationReadout (meters.correlation, powerOn);
    state.correlation = powerOn ? juce::jlimit (-1.0f, 1.0f, meters.correlation) : 0.0f;
    return state;
}

juce::RectangleList<int> ShownPanelState::areasChangedSince (const ShownPanelState& before, const PanelLayout& layout) const
{
    // The power changes the colours of every painter and every control.
    if (bounds != before.bounds || powerOn != before.powerOn)
        return { bounds.withZeroOrigin() };

    const auto s = layout.scale;
    juce::RectangleList<int> areas;

    // Mono Bass also dims the cutoff knob and its caption, both inside its section.
    if (monoBassOn != before.monoBassOn)
        areas.add (sectionWithGlow (layout.monoBassSection, s));

    if (monitorSwitchOn != before.monitorSwitchOn)
        areas.add (sectionWithGlow (layout.channelToolsSection, s));

    const auto meters = MeterPainter::areasIn (layout.meteringSection, s);
    addLevelMeterChanges (areas, meters.left, s, left, before.left);
    addLevelMeterChanges (areas, meters.right, s, right, before.right);

    const auto correlationParts = MeterPainter::correlationPartsIn (meters.correlation, s);
    if (correlationReadout != before.correlationReadout)
        areas.add (pixelsOf (correlationParts.header));

    // The marker and bar are antialiased, so any move of them may change a pixel.
    if (correlation != before.correlation)
        areas.add (correlationBarSpan (correlationParts.track, s, correlation, before.correlation));

    return areas;
}
