/*
 * Provides small drawing helpers that the panel painters share: fonts, alpha changes, gradients,
 * text drawn into float boxes rounded to whole pixels, and fills that can skip areas opaque
 * artwork will paint over later. The hole-cutting fills use the even-odd rule, so each rectangle
 * added inside the outer shape is left unpainted.
 */
#include "PanelGraphics.h"

#include <cmath>

namespace PanelGraphics
{
    juce::Font font (float height, bool bold)
    {
        return juce::Font (height, bold ? juce::Font::bold : juce::Font::plain);
    }

    float textWidth (const juce::Font& textFont, const juce::String& text)
    {
        return textFont.getStringWidthFloat (text);
    }

    juce::Colour colourAt (juce::Colour colour, float alpha)
    {
        return colour.withAlpha (alpha);
    }

    juce::Colour withAlphaScaled (juce::Colour colour, float factor)
    {
        // The existing alpha is scaled and clamped to 0-255, so an alpha of 200 scaled by 0.5
        // becomes 100 and any factor above 1 stops at 255.
        const auto alpha = juce::jlimit (0, 255, static_cast<int> (std::round (colour.getAlpha() * factor)));
        return colour.withAlpha (static_cast<juce::uint8> (alpha));
    }

    juce::ColourGradient verticalGradient (juce::Colour top, juce::Colour bottom, juce::Rectangle<float> r)
    {
        return juce::ColourGradient::vertical (top, r.getY(), bottom, r.getBottom());
    }

    void drawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box, juce::Justification justification)
    {
        // The final argument adds an ellipsis when the text is too wide for the box.
        g.drawText (text, box.toNearestInt(), justification, true);
    }

    void drawFittedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box, juce::Justification justification)
    {
        // The text is fitted to a single line.
        g.drawFittedText (text, box.toNearestInt(), justification, 1);
    }

    void drawHorizontalLine (juce::Graphics& g, float y, float x1, float x2)
    {
        // An empty or reversed span draws nothing.
        if (x1 < x2)
            g.drawHorizontalLine (juce::roundToInt (y), x1, x2);
    }

    void fillRoundedRectangleAround (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize,
                                     const juce::RectangleList<float>& covered)
    {
        juce::Path path;
        path.addRoundedRectangle (area, cornerSize);

        // The rectangles never overlap one another, so under the even-odd rule each is a hole.
        const auto clearOfCorners = area.reduced (cornerSize);
        for (const auto& hole : covered)
            if (clearOfCorners.contains (hole))
                path.addRectangle (hole);

        path.setUsingNonZeroWinding (false);
        g.fillPath (path);
    }

    void fillEllipseAround (juce::Graphics& g, juce::Rectangle<float> area, juce::Rectangle<float> covered)
    {
        juce::Path path;
        path.addEllipse (area);
        // An empty rectangle leaves the whole ellipse filled.
        if (! covered.isEmpty())
            path.addRectangle (covered);

        path.setUsingNonZeroWinding (false);
        g.fillPath (path);
    }

    void excludeInterior (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize)
    {
        // The two crossing rectangles, each shrunk by a pixel after rounding outwards, make a
        // cross-shaped cut. Later painting is then clipped to the rim and the corner areas only.
        g.excludeClipRegion (area.reduced (cornerSize, 1.0f).getSmallestIntegerContainer().reduced (1));
        g.excludeClipRegion (area.reduced (1.0f, cornerSize).getSmallestIntegerContainer().reduced (1));
    }
}
