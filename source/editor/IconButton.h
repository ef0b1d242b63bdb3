#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The menu bar's button: a text label on a rounded key, or an icon (a drawable or one of
    the built-in vector icons) with optional round hover feedback. The whole button is
    drawn at 35 % opacity while it or a parent is disabled. */
class IconButton : public juce::Button
{
public:
    enum class IconKind
    {
        none,
        gear,
        undoArrow,
        redoArrow
    };

    explicit IconButton (const juce::String& name);

    /** A button with text is drawn as a text label; repaints only when the text changes. */
    void setText (const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }

    void setIcon (std::unique_ptr<juce::Drawable> newIcon);
    bool hasIcon() const noexcept { return icon != nullptr; }

    void setIconKind (IconKind newKind);
    IconKind getIconKind() const noexcept { return iconKind; }

    /** Draws the icon at this size, in pixels, instead of a share of the button. */
    void setCustomIconSize (float width, float height);

    /** Whether an icon button draws a round highlight while hovered or pressed. */
    void setHoverFeedback (bool shouldDrawFeedback);

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    float getEnabledAlphaScale() const;
    void paintLabel (juce::Graphics&, bool highlighted, bool pressed) const;
    void paintIcon (juce::Graphics&, bool highlighted, bool pressed) const;
    juce::Rectangle<float> getIconArea (juce::Rectangle<float> area, float shareOfSmallerSide) const;
    void paintGear (juce::Graphics&, juce::Rectangle<float> area) const;
    void paintArrow (juce::Graphics&, juce::Rectangle<float> area, bool highlighted, bool pressed) const;

    juce::String text;
    std::unique_ptr<juce::Drawable> icon;
    IconKind iconKind = IconKind::none;
    bool useCustomIconSize = false;
    float customIconWidth = 0.0f;
    float customIconHeight = 0.0f;
    bool hoverFeedback = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconButton)
};
