#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Paints as the framework's software renderer does and keeps every character it draws with
    the font it is drawn in, so that a test can see what text looks like in the typeface the
    framework picked. The framework draws a character its typeface lacks as that typeface's
    missing-glyph box, and has no fallback to another typeface. */
class DrawnText : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit DrawnText (const juce::Image& target);

    /** Paints the component and its children, as on screen. */
    void paint (juce::Component&);

    void saveState() override;
    void restoreState() override;
    void beginTransparencyLayer (float opacity) override;
    void endTransparencyLayer() override;
    void setFill (const juce::FillType&) override;
    void setOpacity (float) override;
    void drawGlyph (int glyphNumber, const juce::AffineTransform&) override;

    /** The characters drawn so far where they show, in the order drawn, white space left out. */
    juce::String characters() const;

    /** Each character drawn without a glyph of its own in its typeface, named with the
        typeface, once. */
    juce::StringArray charactersWithoutGlyphs() const;

    /** Each text drawn squeezed to fit (in a font with a horizontal scale below 1), as the
        characters drawn one after another in that font. */
    juce::StringArray squeezedTexts() const;

    /** Each text cut short with an ellipsis, as the characters drawn before it in one font and
        the ellipsis. */
    juce::StringArray cutTexts() const;

    /** Whether the typeface has a glyph of its own for the character, rather than the box it
        draws for every character it lacks. */
    static bool hasGlyph (juce::Typeface&, juce::juce_wchar);

private:
    struct Glyph
    {
        juce::Font font;
        juce::juce_wchar character;
    };

    /** The characters drawn one after another in one font, with that font. */
    std::vector<std::pair<juce::String, juce::Font>> runs() const;

    std::vector<Glyph> glyphs;

    // Whether what is drawn now shows, for each saved state: text drawn in a transparent
    // colour (as an alert window's text for screen readers is) is no text on screen.
    std::vector<bool> showing { true };
};
