#include "ShownPanelState.h"

#include "MeterPainter.h"

namespace
{
    /** A section with its accent glow, which reaches 3.4 s beyond its edge, and a pixel of
        antialiasing. */
    juce::Rectangle<int> sectionWithGlow (juce::Rectangle<float> section, float s)
    {
        return section.expanded (3.4f * s + 1.0f).getSmallestIntegerContainer();
    }

    /** The three meters, with room for the correlation marker, which overhangs its track. */
    juce::Rectangle<int> meterDisplays (const PanelLayout& layout)
    {
        const auto s = layout.scale;
        const auto areas = MeterPainter::areasIn (layout.meteringSection, s);
        return areas.left.getUnion (areas.correlation).expanded (s + 1.0f).getSmallestIntegerContainer();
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
    state.litLeft = MeterPainter::litSegmentCount (meters.levelLeftDb, powerOn);
    state.litRight = MeterPainter::litSegmentCount (meters.levelRightDb, powerOn);
    state.levelLeftText = MeterPainter::levelReadout (meters.levelLeftDb, powerOn);
    state.levelRightText = MeterPainter::levelReadout (meters.levelRightDb, powerOn);
    state.correlationText = MeterPainter::correlationReadout (meters.correlation, powerOn);
    state.correlationPosition = powerOn ? juce::jlimit (-1.0f, 1.0f, meters.correlation) : 0.0f;
    return state;
}

bool ShownPanelState::showsSameMetersAs (const ShownPanelState& other) const
{
    // The bar and marker are antialiased, so any move of them may change a pixel.
    return litLeft == other.litLeft && litRight == other.litRight && levelLeftText == other.levelLeftText
           && levelRightText == other.levelRightText && correlationText == other.correlationText
           && correlationPosition == other.correlationPosition;
}

juce::RectangleList<int> ShownPanelState::areasChangedSince (const ShownPanelState& before, const PanelLayout& layout) const
{
    // The power changes the colours of every painter and every control.
    if (bounds != before.bounds || powerOn != before.powerOn)
        return { bounds.withZeroOrigin() };

    juce::RectangleList<int> areas;

    // Mono Bass also dims the cutoff knob and its caption, both inside its section.
    if (monoBassOn != before.monoBassOn)
        areas.add (sectionWithGlow (layout.monoBassSection, layout.scale));

    if (monitorSwitchOn != before.monitorSwitchOn)
        areas.add (sectionWithGlow (layout.channelToolsSection, layout.scale));

    if (! showsSameMetersAs (before))
        areas.add (meterDisplays (layout));

    return areas;
}
