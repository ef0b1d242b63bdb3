#pragma once

#include <juce_graphics/juce_graphics.h>

/** Drawing conventions shared by everything painted on the main panel. */
namespace PanelGraphics
{
    /** The framework's default typeface at this height; every panel text goes through here. */
    juce::Font font (float height, bool bold = true);

    /** The width of one line of text in a font; the one place text is measured. */
    float textWidth (const juce::Font&, const juce::String& text);

    /** A colour with alpha a (0 to 1), rounded to the nearest byte, in place of its own. */
    juce::Colour colourAt (juce::Colour, float alpha);

    /** A colour with its alpha multiplied by factor, rounded to the nearest step and capped
        at opaque. */
    juce::Colour withAlphaScaled (juce::Colour, float factor);

    /** A top-to-bottom gradient across r. */
    juce::ColourGradient verticalGradient (juce::Colour top, juce::Colour bottom, juce::Rectangle<float> r);

    /** One line of text in box (each coordinate rounded to a whole pixel), ended with an
        ellipsis when too long. */
    void drawText (juce::Graphics&, const juce::String& text, juce::Rectangle<float> box, juce::Justification);

    /** One line of text in box, squeezed horizontally rather than cut when too long. */
    void drawFittedText (juce::Graphics&, const juce::String& text, juce::Rectangle<float> box, juce::Justification);

    /** Takes the inside of a rounded rectangle, all but a rim and the round corners, out of
        the clip region, for what an opaque fill of that rectangle will cover anyway. */
    void excludeInterior (juce::Graphics&, juce::Rectangle<float> area, float cornerSize);

    /** Fills a rounded rectangle, leaving out those of the covered rectangles that lie wholly
        inside it, clear of its corners. */
    void fillRoundedRectangleAround (juce::Graphics&, juce::Rectangle<float> area, float cornerSize,
                                     const juce::RectangleList<float>& covered);

    /** Fills an ellipse, leaving out a rectangle inside it (an empty one leaves out nothing). */
    void fillEllipseAround (juce::Graphics&, juce::Rectangle<float> area, juce::Rectangle<float> covered);

    /** A one-pixel line at y rounded to a whole pixel, drawn only where x1 < x2. */
    void drawHorizontalLine (juce::Graphics&, float y, float x1, float x2);
}
