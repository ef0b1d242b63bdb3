#pragma once

#include "PanelLayout.h"

/** Where opaque artwork painted late (the knobs' bodies, the switches' faces, the brand box,
    the meters' grounds) covers the panel completely. The large translucent fills beneath it (the plate
    and the section panels) leave these areas out: whatever they put there would be painted
    over, so the picture is the same and a full paint does less work. */
class OpaqueCover
{
public:
    /** The covered rectangles of a panel with this layout, in the panel's coordinates, kept
        far enough inside each opaque shape that even the pixels on their edges, as painted
        at pixelsPerUnit device pixels to a panel pixel, are wholly under it. */
    static juce::RectangleList<float> of (const PanelLayout&, float pixelsPerUnit);

    /** The part of an opaque disc (drawn round this square) wholly under it, kept clear of
        its edge pixels in the same way. */
    static juce::Rectangle<float> insideCircle (juce::Rectangle<float> square, float pixelsPerUnit);

private:
    static juce::Rectangle<float> insideRoundedRectangle (juce::Rectangle<float>, float cornerSize, float pixelsPerUnit);
    static float margin (float pixelsPerUnit);
};
