#pragma once

#include "PanelPaintContext.h"

/** What the panel shows that can change from one refresh tick to the next, reduced to what
    reaches the pixels: the meters as drawn (lit segments, readout texts, the correlation
    marker's position), the power and the switches that light sections.

    The controls repaint themselves when their own value, text, colour or hover state
    changes; what is tracked here is what the artwork and the controls' looks read from
    elsewhere. Comparing two states gives the areas to repaint, and none when nothing shows
    a difference, so an idle panel costs no painting at all. */
struct ShownPanelState
{
    static ShownPanelState of (const PanelPaintContext&, juce::Rectangle<int> panelBounds);

    /** The areas whose pixels can differ between a panel showing `before` and one showing
        this state; the whole panel after a resize or a change of power. */
    juce::RectangleList<int> areasChangedSince (const ShownPanelState& before, const PanelLayout&) const;

    struct LevelMeter
    {
        int lit = 0;
        juce::String readout;
    };

    juce::Rectangle<int> bounds;
    bool powerOn = false;
    bool monoBassOn = false;
    bool monitorSwitchOn = false;

    LevelMeter left, right;
    juce::String correlationReadout;
    float correlation = 0.0f;   // clamped to -1 to +1; 0 with the power off, where no marker is drawn
};
