/*
 * Records every non-whitespace glyph the software renderer draws while text would show, together
 * with its font, and still paints everything as usual. A stack of visibility flags runs parallel
 * to the renderer's saved states: saveState and beginTransparencyLayer push a flag, restoreState
 * and endTransparencyLayer pop one (never the bottom one), and setFill and setOpacity overwrite
 * the top flag. The queries afterwards group the recorded glyphs into runs of one font, then
 * report missing glyphs, squeezed texts and texts cut short.
 */
#include "DrawnText.h"

namespace
{
    // A noncharacter: no typeface maps it, so it always gets the missing-glyph box.
    constexpr juce::juce_wchar neverACharacter = 0xFFFF;

    // Pads the hex code to at least four upper-case digits, so character 0x41 in a typeface named
    // Sans reads "U+0041 'A' in Sans " followed by the style.
    juce::String describe (juce::juce_wchar character, const juce::Font& font)
    {
        return "U+" + juce::String::toHexString (static_cast<int> (character)).toUpperCase().paddedLeft ('0', 4) + " '"
             + juce::String::charToString (character) + "' in " + font.getTypefacePtr()->getName() + " "
             + font.getTypefaceStyle();
    }
}

DrawnText::DrawnText (const juce::Image& target) : LowLevelGraphicsSoftwareRenderer (target)
{
}

void DrawnText::paint (juce::Component& component)
{
    // A Graphics on this context sends every drawing call of the component and its children
    // through the overrides below.
    juce::Graphics g (*this);
    component.paintEntireComponent (g, true);
}

void DrawnText::saveState()
{
    // The new state starts with the current visibility, so popping it later brings back exactly
    // the flag the outer state had.
    showing.push_back (showing.back());
    LowLevelGraphicsSoftwareRenderer::saveState();
}

void DrawnText::restoreState()
{
    // The bottom entry is kept because the other overrides read showing.back(), which needs a
    // non-empty stack; an unmatched restore only leaves the top flag as it is.
    if (showing.size() > 1)
        showing.pop_back();
    LowLevelGraphicsSoftwareRenderer::restoreState();
}

void DrawnText::beginTransparencyLayer (float opacity)
{
    // A layer shows only if its surroundings show and its opacity is above zero: a layer at 0.5
    // inside showing text shows, and one at 0 hides everything drawn in it.
    showing.push_back (showing.back() && opacity > 0.0f);
    LowLevelGraphicsSoftwareRenderer::beginTransparencyLayer (opacity);
}

void DrawnText::endTransparencyLayer()
{
    if (showing.size() > 1)
        showing.pop_back();
    LowLevelGraphicsSoftwareRenderer::endTransparencyLayer();
}

void DrawnText::setFill (const juce::FillType& fill)
{
    // Only the current level changes, so a restoreState afterwards returns to the outer level's
    // flag.
    showing.back() = ! fill.isInvisible();
    LowLevelGraphicsSoftwareRenderer::setFill (fill);
}

void DrawnText::setOpacity (float opacity)
{
    // The opacity takes the place of the fill colour's alpha.
    showing.back() = opacity > 0.0f;
    LowLevelGraphicsSoftwareRenderer::setOpacity (opacity);
}

void DrawnText::drawGlyph (int glyphNumber, const juce::AffineTransform& transform)
{
    // The framework's typefaces on Linux number their glyphs by character.
    const auto character = static_cast<juce::juce_wchar> (glyphNumber);
    // Whitespace is left out of the record, but every glyph still reaches the base renderer, so
    // the image matches what is recorded plus the spaces.
    if (showing.back() && ! juce::CharacterFunctions::isWhitespace (character))
        glyphs.push_back ({ getFont(), character });

    LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, transform);
}

juce::String DrawnText::characters() const
{
    juce::String text;
    for (const auto& glyph : glyphs)
        text += juce::String::charToString (glyph.character);
    return text;
}

juce::StringArray DrawnText::charactersWithoutGlyphs() const
{
    juce::StringArray missing;
    for (const auto& glyph : glyphs)
        if (! hasGlyph (*glyph.font.getTypefacePtr(), glyph.character))
            missing.addIfNotAlreadyThere (describe (glyph.character, glyph.font));
    return missing;
}

std::vector<std::pair<juce::String, juce::Font>> DrawnText::runs() const
{
    std::vector<std::pair<juce::String, juce::Font>> result;
    for (const auto& glyph : glyphs)
    {
        // A run ends whenever the font differs from the previous glyph's, so text in font A, then
        // B, then A again gives three runs.
        if (result.empty() || ! (result.back().second == glyph.font))
            result.emplace_back (juce::String(), glyph.font);
        result.back().first += juce::String::charToString (glyph.character);
    }
    return result;
}

juce::StringArray DrawnText::squeezedTexts() const
{
    juce::StringArray squeezed;
    for (const auto& [text, font] : runs())
        if (font.getHorizontalScale() < 0.999f)
            squeezed.add (text);
    return squeezed;
}

juce::StringArray DrawnText::cutTexts() const
{
    // The framework draws the ellipsis of a cut text in the text's font before any squeezing,
    // so it may come as a run of its own.
    juce::StringArray cut;
    juce::String previous;
    for (const auto& [text, font] : runs())
    {
        // The run before is prepended: runs "Mono Bass Cu" in a squeezed font and then "..." in
        // the plain font give "Mono Bass Cu...".
        if (text.contains ("..."))
            cut.add (previous + text);
        previous = text;
    }
    return cut;
}

bool DrawnText::hasGlyph (juce::Typeface& typeface, juce::juce_wchar character)
{
    juce::Path glyph, box;
    typeface.getOutlineForGlyph (static_cast<int> (character), glyph);
    typeface.getOutlineForGlyph (static_cast<int> (neverACharacter), box);
    // An empty outline, or one identical to the box drawn for the noncharacter, counts as missing,
    // so a character with no outline of its own reports false.
    return ! glyph.isEmpty() && glyph != box;
}
