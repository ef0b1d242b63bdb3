#pragma once

#include "processor/ProductConfig.h"

#include <juce_graphics/juce_graphics.h>

/** How large the editor window may be and opens, derived from the work area of the display
    it is on. Pure functions of their arguments, so any display can be tried without one. */
struct WindowSizePolicy
{
    struct Limits
    {
        int minimumWidth, minimumHeight, maximumWidth, maximumHeight;
    };

    /** The size for a display-size factor: a share of the work area's height at the fixed
        aspect ratio, within the width limits, then scaled, and fitted back into the work
        area when the scaled size does not fit. Never below 1 x 1. */
    static juce::Rectangle<int> computeScaledWindowSize (const ProductConfig&, juce::Rectangle<int> workArea, float sizeFactor);

    /** The resize limits on a work area: never wider than the work area, at the fixed
        aspect ratio. */
    static Limits computeLimits (const ProductConfig&, juce::Rectangle<int> workArea);

    /** A stored size brought within the limits, each side on its own. */
    static juce::Rectangle<int> limitStoredSize (const Limits&, float storedWidth, float storedHeight);

    /** Whether a size the user or host chose is large enough to keep as the stored size. */
    static bool isLargeEnoughToStore (const ProductConfig&, int width, int height);

    /** The work area assumed when the system reports no display at all (a 1920 x 1080
        screen less a task bar), so the window still opens at a usable size. */
    static juce::Rectangle<int> getFallbackWorkArea() { return { 0, 0, 1920, 1040 }; }
};
