#pragma once

#include "PanelPaintContext.h"

/** Paints the panel's plate with its texture and screws, and the header with the title,
    tagline, brand box and power caption. */
class BackgroundPainter
{
public:
    BackgroundPainter (juce::Graphics&, const PanelPaintContext&, juce::Rectangle<float> panelBounds);

    void paintBackground() const;
    void paintHeader() const;

    /** The brand box in the header, filled opaque, and the size of its corners. */
    static juce::Rectangle<float> brandBox (const PanelLayout&);
    static float brandBoxCornerSize (float s) { return 10.0f * s; }

private:
    void paintTexture (juce::Rectangle<float> plate) const;
    void paintScrew (juce::Point<float> centre) const;

    juce::Graphics& g;
    const PanelPaintContext& context;
    const juce::Rectangle<float> bounds;
    const float s;
};
