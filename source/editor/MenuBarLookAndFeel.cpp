/*
 * Draws the popup menus the menu bar opens and tells the framework how big their items are.
 * setMenuMetrics must be called with the bar's height before a menu is shown. It fixes the font
 * heights and item height that getIdealPopupMenuItemSize measures with and drawPopupMenuItem draws
 * with, so layout and painting agree. The item whose text is checkBoxItemText gets a drawn check
 * box, and checkBoxIndent adds its width both to the measured width and to where the text starts;
 * other ticked items differ only by their bold font.
 */
#include "MenuBarLookAndFeel.h"

#include "panel/Palette.h"
#include "panel/PanelGraphics.h"

#include <cmath>

void MenuBarLookAndFeel::setMenuMetrics (float menuBarHeight)
{
    // At a 50 px bar: item font 14, header font 16, item height round(16.5) = 17.
    popupFontHeight = 0.28f * menuBarHeight;
    sectionHeaderFontHeight = 0.32f * menuBarHeight;
    popupItemHeight = static_cast<int> (std::round (0.33f * menuBarHeight));
}

juce::Font MenuBarLookAndFeel::getPopupMenuFont()
{
    return itemFont (false);
}

void MenuBarLookAndFeel::getIdealPopupMenuItemSize (const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                                    int& idealWidth, int& idealHeight)
{
    if (isSeparator)
    {
        // The base class still supplies the width; only the height is replaced by the fixed
        // separator height.
        LookAndFeel_V4::getIdealPopupMenuItemSize (text, isSeparator, standardMenuItemHeight, idealWidth, idealHeight);
        idealHeight = separatorHeight;
        return;
    }

    idealHeight = popupItemHeight;

    // As wide as the text needs in the font it is drawn in. The framework asks for a section
    // header's size with no standard item height, and adds a quarter to the width it gets.
    if (standardMenuItemHeight < 0)
    {
        // A header whose text is 80 wide measures 80 + 20 = 100 and is reported as ceil(100 /
        // 1.25) = 80, which the framework's added quarter brings back to 100. It is measured in
        // upper case because it is drawn that way.
        const auto width = PanelGraphics::textWidth (sectionHeaderFont(), text.toUpperCase()) + 2.0f * headerInset;
        idealWidth = static_cast<int> (std::ceil (width / 1.25f));
        return;
    }

    // An item is drawn in bold while ticked, so it is measured in bold, with room for the
    // arrow of a sub-menu after it.
    auto width = PanelGraphics::textWidth (itemFont (true), text) + 2.0f * itemTextInset + subMenuArrowRoom;
    // This is the same case-insensitive test drawPopupMenuItem uses, so only the check-box item
    // gets the extra width.
    if (text.equalsIgnoreCase (checkBoxItemText))
        width += static_cast<float> (checkBoxIndent (popupItemHeight));
    idealWidth = static_cast<int> (std::ceil (width));
}

juce::Font MenuBarLookAndFeel::itemFont (bool bold) const
{
    return PanelGraphics::font (popupFontHeight, bold);
}

juce::Font MenuBarLookAndFeel::sectionHeaderFont() const
{
    return PanelGraphics::font (sectionHeaderFontHeight, true);
}

int MenuBarLookAndFeel::checkBoxIndent (int itemHeight)
{
    // A 17 px item gives round(15.3) = 15 px of indent.
    return static_cast<int> (std::round (0.9f * static_cast<float> (itemHeight)));
}

void MenuBarLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // The outline is inset by one pixel, and jmax keeps sizes under 2 px from going negative.
    const juce::Rectangle<int> outer (1, 1, juce::jmax (0, width - 2), juce::jmax (0, height - 2));
    g.setGradientFill (juce::ColourGradient::vertical (Palette::Menu::backgroundTop, 0.0f,
                                                       Palette::Menu::backgroundBottom, static_cast<float> (height)));
    g.fillRect (outer);
    g.setColour (Palette::Menu::outline);
    g.drawRect (outer, 1);
    g.setColour (Palette::Menu::innerOutline);
    // A second one-pixel outline, two pixels inside the first.
    g.drawRect (juce::Rectangle<int> (3, 3, juce::jmax (0, width - 6), juce::jmax (0, height - 6)), 1);
}

void MenuBarLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                     const juce::String& sectionName)
{
    g.setColour (Palette::Menu::sectionHeader);
    g.setFont (sectionHeaderFont());
    g.drawText (sectionName.toUpperCase(),
                juce::Rectangle<int> (area.getX() + headerInset, area.getY(), juce::jmax (0, area.getWidth() - 2 * headerInset),
                                      juce::jmax (0, area.getHeight())),
                juce::Justification::centredLeft, true);
}

void MenuBarLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool,
                                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                            const juce::String&, const juce::Drawable*, const juce::Colour*)
{
    if (isSeparator)
    {
        // The line keeps 8 px from each side and is drawn only when the item is wider than 16 px.
        const auto left = area.getX() + 8;
        const auto right = area.getRight() - 8;
        if (left < right)
        {
            g.setColour (Palette::Menu::separator);
            g.fillRect (left, area.getY() + area.getHeight() / 2, right - left, 1);
        }
        return;
    }

    // Disabled items look like enabled ones: nothing in these menus is ever disabled.
    const auto innerWidth = juce::jmax (0, area.getWidth() - 8);
    const auto innerHeight = juce::jmax (0, area.getHeight() - 2);

    if (isHighlighted)
    {
        g.setColour (Palette::Menu::highlight);
        // The highlight is inset 4 px at the sides and 1 px at the top and bottom.
        g.fillRect (area.getX() + 4, area.getY() + 1, innerWidth, innerHeight);
    }

    const auto textColour = isHighlighted ? Palette::Menu::highlightedText : Palette::Menu::text;
    juce::Rectangle<int> textArea (area.getX() + itemTextInset, area.getY() + 1, juce::jmax (0, area.getWidth() - 2 * itemTextInset),
                                   innerHeight);

    // drawCheckBox returns the text area with the box's indent trimmed off its left side.
    if (text.equalsIgnoreCase (checkBoxItemText))
        textArea = drawCheckBox (g, textArea, area, innerHeight, isTicked);

    // A ticked item is marked by bold text alone.
    g.setColour (textColour);
    g.setFont (itemFont (isTicked));
    g.drawText (text, textArea, juce::Justification::centredLeft, true);

    if (hasSubMenu)
    {
        // This places the chevron's tip 16.5 px left of the item's right edge, inside the room
        // that itemTextInset plus subMenuArrowRoom reserves when the item is measured.
        const auto arrowX = static_cast<float> (area.getX() + 4 + innerWidth - 14);
        const auto centreRow = area.getY() + 1 + innerHeight / 2;
        const auto centreY = static_cast<float> (centreRow);

        juce::Path chevron;
        chevron.startNewSubPath (arrowX - 3.0f, centreY - 4.0f);
        chevron.lineTo (arrowX + 1.5f, centreY);
        chevron.lineTo (arrowX - 3.0f, centreY + 4.0f);
        g.strokePath (chevron, juce::PathStrokeType (1.4f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    }
}

juce::Rectangle<int> MenuBarLookAndFeel::drawCheckBox (juce::Graphics& g, juce::Rectangle<int> textArea,
                                                       const juce::Rectangle<int>& area, int innerHeight, bool isTicked)
{
    // The box is 52 % of the inner height, capped at 18 px: a 17 px item has inner height 15,
    // giving a 7.8 px box.
    const auto side = juce::jmin (18.0f, 0.52f * static_cast<float> (innerHeight));
    const auto centreRow = area.getY() + 1 + innerHeight / 2;
    const juce::Rectangle<float> box (static_cast<float> (textArea.getX()),
                                      static_cast<float> (centreRow) - side / 2.0f, side, side);

    g.setColour (isTicked ? Palette::Menu::tickedCheckBox : Palette::Menu::checkBox);
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (isTicked ? Palette::Menu::tickedCheckBoxOutline : Palette::Menu::checkBoxOutline);
    g.drawRoundedRectangle (box, 4.0f, 1.1f);

    if (isTicked)
    {
        juce::Path tick;
        tick.startNewSubPath (box.getX() + 0.22f * side, box.getY() + 0.5f * side);
        tick.lineTo (box.getX() + 0.43f * side, box.getY() + 0.78f * side);
        tick.lineTo (box.getX() + 0.82f * side, box.getY() + 0.24f * side);
        g.setColour (Palette::Menu::tick);
        g.strokePath (tick, juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // The indent comes from the item's full height and never exceeds the text area's width.
    const auto indent = juce::jmin (textArea.getWidth(), checkBoxIndent (area.getHeight()));
    return textArea.withTrimmedLeft (indent);
}
