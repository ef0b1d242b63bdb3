#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The dark look of the preset and settings menus. Ticked items are shown by bold text
    alone, except "Make Default", which is drawn with a check box. The metrics follow the
    menu bar's height, so the menus grow with the window. */
class MenuBarLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** The item text that gets a check box instead of bold text alone. */
    static constexpr const char* checkBoxItemText = "Make Default";

    /** Sets the item font, header font and item height for a menu bar of this height. */
    void setMenuMetrics (float menuBarHeight);

    float getPopupFontHeight() const noexcept { return popupFontHeight; }
    float getSectionHeaderFontHeight() const noexcept { return sectionHeaderFontHeight; }
    int getPopupItemHeight() const noexcept { return popupItemHeight; }

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area, const juce::String& sectionName) override;
    juce::Font getPopupMenuFont() override;
    void getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                    int& idealWidth, int& idealHeight) override;

    static constexpr int separatorHeight = 6;

private:
    static constexpr int itemTextInset = 16;   // from either side of an item to its text
    static constexpr int headerInset = 10;     // from either side of a section header to its text
    static constexpr float subMenuArrowRoom = 8.0f;

    juce::Font itemFont (bool bold) const;
    juce::Font sectionHeaderFont() const;

    /** How much further right the text of the item with a check box starts. */
    static int checkBoxIndent (int itemHeight);

    /** Draws the check box at the left of textArea and returns what is left of it for the text. */
    static juce::Rectangle<int> drawCheckBox (juce::Graphics&, juce::Rectangle<int> textArea, const juce::Rectangle<int>& area,
                                              int innerHeight, bool isTicked);

    float popupFontHeight = 14.0f;
    float sectionHeaderFontHeight = 13.0f;
    int popupItemHeight = 30;
};
