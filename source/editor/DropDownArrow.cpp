#include "DropDownArrow.h"

#include "panel/PanelGraphics.h"

namespace
{
    // DejaVu Sans's glyph in cap heights (the height of an H), so that it keeps its size
    // beside the capitals of any typeface: its advance, and its corners from the glyph's
    // origin on the baseline, upwards (the tip sits just above the baseline, in the middle).
    constexpr float advanceShare = 0.6885f;
    constexpr float leftShare = 0.0040f;
    constexpr float rightShare = 0.6845f;
    constexpr float topShare = 0.6979f;
    constexpr float tipShare = 0.0147f;

    // DejaVu Sans's cap height in font heights, for a typeface without an H.
    constexpr float dejaVuCapHeight = 0.6263f;

    float capHeight (const juce::Font& font)
    {
        juce::Path letter;
        font.getTypefacePtr()->getOutlineForGlyph ('H', letter);
        const auto share = letter.isEmpty() ? dejaVuCapHeight : -letter.getBounds().getY();
        return share * font.getHeight();
    }

    float advance (const juce::Font& font)
    {
        return advanceShare * capHeight (font) * font.getHorizontalScale();
    }
}

namespace DropDownArrow
{
    bool ends (const juce::String& text)
    {
        return text.getLastCharacter() == character;
    }

    float textWidth (const juce::Font& font, const juce::String& text)
    {
        if (! ends (text))
            return PanelGraphics::textWidth (font, text);

        return PanelGraphics::textWidth (font, text.dropLastCharacters (1)) + advance (font);
    }

    juce::Path shape (const juce::Font& font, juce::Point<float> origin)
    {
        const auto height = capHeight (font);
        const auto width = height * font.getHorizontalScale();
        const auto top = origin.y - topShare * height;

        juce::Path triangle;
        triangle.addTriangle (origin.x + leftShare * width, top,
                              origin.x + rightShare * width, top,
                              origin.x + 0.5f * (leftShare + rightShare) * width, origin.y - tipShare * height);
        return triangle;
    }

    void drawText (juce::Graphics& g, const juce::String& text, const juce::Font& font, juce::Rectangle<int> area)
    {
        // The text before the triangle keeps its spacing to it; only the name gives way.
        const auto beforeArrow = text.dropLastCharacters (1);
        const auto name = beforeArrow.trimEnd();
        const auto spacing = PanelGraphics::textWidth (font, beforeArrow) - PanelGraphics::textWidth (font, name);
        const auto bounds = area.toFloat();
        const auto nameRoom = bounds.getWidth() - spacing - advance (font);

        auto nameEnd = bounds.getX();
        if (name.isNotEmpty() && nameRoom > 0.0f)
        {
            juce::GlyphArrangement glyphs;
            glyphs.addFittedText (font, name, bounds.getX(), bounds.getY(), nameRoom, bounds.getHeight(),
                                  juce::Justification::centredLeft, 1);
            glyphs.draw (g);
            nameEnd = glyphs.getBoundingBox (0, -1, true).getRight();
        }

        const auto baseline = bounds.getCentreY() - font.getHeight() / 2.0f + font.getAscent();
        g.fillPath (shape (font, { nameEnd + spacing, baseline }));
    }
}
