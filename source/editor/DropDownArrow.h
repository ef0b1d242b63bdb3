#pragma once

#include <juce_graphics/juce_graphics.h>

/** The small downward triangle (U+25BE) that ends the preset button's text.

    Few sans-serif typefaces have the character: of those the framework picks on Linux only
    DejaVu Sans does, while Liberation Sans and Noto Sans lack it, and the framework draws a
    missing character as an empty box. So the triangle is always drawn as a shape, sized and
    placed beside the text as DejaVu Sans's glyph is beside its capitals, and reads the same
    whatever the typeface. */
namespace DropDownArrow
{
    constexpr juce::juce_wchar character = 0x25BE;

    /** Whether text ends with the triangle. */
    bool ends (const juce::String& text);

    /** The width of one line of text in a font, the triangle counted as drawn. */
    float textWidth (const juce::Font&, const juce::String& text);

    /** The triangle for a font, with its glyph's origin on the baseline at origin. */
    juce::Path shape (const juce::Font&, juce::Point<float> origin);

    /** Draws text that ends with the triangle in the current colour, left-aligned and
        vertically centred in area. Text too long for the area is squeezed, then cut short, as
        fitted text is; the triangle always shows whole after it. */
    void drawText (juce::Graphics&, const juce::String& text, const juce::Font&, juce::Rectangle<int> area);
}
