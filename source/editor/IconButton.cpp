/*
 * Paints a button that shows either a text label or an icon. With text set, paintLabel draws the
 * shared dialog key frame, an optional drawable, and the label centred together. Text that ends
 * with the drop-down triangle goes to DropDownArrow. Without text, paintIcon draws an optional
 * hover disc, then the drawable or else the built-in gear or undo/redo arrow. Each setter stores
 * its value and repaints. A disabled button dims its drawn colours to 35% alpha, but drawables are
 * always drawn at full opacity.
 */
#include "IconButton.h"

#include "DialogLookAndFeel.h"
#include "DropDownArrow.h"
#include "panel/Palette.h"
#include "panel/PanelGraphics.h"

#include <cmath>

namespace
{
    // Factor for every drawn colour's alpha while the button is disabled.
    constexpr float disabledAlphaScale = 0.35f;
    // Pixels kept clear at the left and right ends of a label.
    constexpr float textMargin = 6.0f;

    /** Each arrow point as a fraction of the arrow's square; the redo arrow mirrors these. */
    juce::Path makeArrow (juce::Rectangle<float> square, bool mirrored)
    {
        // Mirroring flips only x, so the redo arrow points the other way at the same heights.
        const auto at = [square, mirrored] (float x, float y)
        {
            return square.getRelativePoint (mirrored ? 1.0f - x : x, y);
        };

        juce::Path arrow;
        // The first subpath is the curved shaft, from lower right over to the left. The second is
        // an open chevron whose point at (0.15, 0.35) is the arrowhead.
        arrow.startNewSubPath (at (0.86f, 0.76f));
        arrow.cubicTo (at (0.88f, 0.54f), at (0.77f, 0.34f), at (0.55f, 0.30f));
        arrow.cubicTo (at (0.48f, 0.29f), at (0.42f, 0.30f), at (0.37f, 0.34f));

        arrow.startNewSubPath (at (0.36f, 0.15f));
        arrow.lineTo (at (0.15f, 0.35f));
        arrow.lineTo (at (0.36f, 0.55f));
        return arrow;
    }
}

IconButton::IconButton (const juce::String& name) : Button (name)
{
}

void IconButton::setText (const juce::String& newText)
{
    // An unchanged text skips the repaint.
    if (newText == text)
        return;

    text = newText;
    repaint();
}

void IconButton::setIcon (std::unique_ptr<juce::Drawable> newIcon)
{
    icon = std::move (newIcon);
    repaint();
}

void IconButton::setIconKind (IconKind newKind)
{
    iconKind = newKind;
    repaint();
}

void IconButton::setCustomIconSize (float width, float height)
{
    // From now on the custom size caps the icon in labels, icons and arrows.
    useCustomIconSize = true;
    customIconWidth = width;
    customIconHeight = height;
    repaint();
}

void IconButton::setHoverFeedback (bool shouldDrawFeedback)
{
    hoverFeedback = shouldDrawFeedback;
    repaint();
}

float IconButton::getEnabledAlphaScale() const
{
    // Shared by the label, gear and arrow painting.
    return isEnabled() ? 1.0f : disabledAlphaScale;
}

void IconButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Any non-empty text wins over an icon or icon kind.
    if (text.isNotEmpty())
        paintLabel (g, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
    else
        paintIcon (g, shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);
}

void IconButton::paintLabel (juce::Graphics& g, bool highlighted, bool pressed) const
{
    const auto alphaScale = getEnabledAlphaScale();
    const auto frameWidth = juce::jmax (0.0f, static_cast<float> (getWidth()) - 1.0f);
    const auto frameHeight = juce::jmax (0.0f, static_cast<float> (getHeight()) - 1.0f);
    DialogLookAndFeel::drawButtonFrame (g, { 0.5f, 0.5f, frameWidth, frameHeight }, highlighted, pressed, alphaScale);

    // The content is centred in the middle 80% of the frame.
    const auto innerX = 0.5f + 0.1f * frameWidth;
    const auto innerWidth = 0.8f * frameWidth;
    // Half the frame height, but never below 11.
    const auto font = PanelGraphics::font (juce::jmax (0.5f * frameHeight, 11.0f), true);
    const auto textWidth = DropDownArrow::textWidth (font, text);

    // Centred; a text too long for the button keeps the same margin on the left as on the
    // right and is squeezed in between, rather than run off the button's left edge.
    auto textStart = juce::jmax (textMargin, innerX + innerWidth / 2.0f - textWidth / 2.0f);

    // Icon and text are centred as one group. For a 199×39 frame, innerWidth is 159.2 and the icon
    // side is min(35.0, 19.5) = 19.5. The gap is 7.96, and with a text 60 wide, left is 100 −
    // 43.73 = 56.27, so the text starts at 83.73.
    if (icon != nullptr)
    {
        const auto side = juce::jmin (0.22f * innerWidth, 0.5f * frameHeight);
        const auto iconWidth = useCustomIconSize ? juce::jmin (innerWidth, customIconWidth) : side;
        const auto iconHeight = useCustomIconSize ? juce::jmin (frameHeight, customIconHeight) : side;
        const auto gap = juce::jmax (0.04f * frameWidth, 6.0f);
        const auto left = juce::jmax (textMargin, innerX + innerWidth / 2.0f - (gap + iconWidth + textWidth) / 2.0f);

        // The icon is centred vertically on the frame.
        icon->drawWithin (g, { left, 0.5f + frameHeight / 2.0f - iconHeight / 2.0f, iconWidth, iconHeight },
                          juce::RectanglePlacement::centred, 1.0f);
        textStart = left + iconWidth + gap;
    }

    // The text area runs from textStart to textMargin short of the right edge.
    const auto textX = static_cast<int> (std::round (textStart));
    const juce::Rectangle<int> textArea (textX, 0, getWidth() - textX - static_cast<int> (textMargin), getHeight());
    g.setColour (PanelGraphics::withAlphaScaled (Palette::Icon::foreground, alphaScale));

    // A text ending with the triangle goes to DropDownArrow, which draws the triangle as a shape;
    // any other text is fitted on one line.
    if (DropDownArrow::ends (text))
    {
        DropDownArrow::drawText (g, text, font, textArea);
    }
    else
    {
        g.setFont (font);
        g.drawFittedText (text, textArea, juce::Justification::centredLeft, 1);
    }
}

juce::Rectangle<float> IconButton::getIconArea (juce::Rectangle<float> area, float shareOfSmallerSide) const
{
    // A custom size is capped by the area; otherwise the icon is a square of the given share of
    // the area's smaller side.
    if (useCustomIconSize)
        return area.withSizeKeepingCentre (juce::jmin (area.getWidth(), customIconWidth),
                                           juce::jmin (area.getHeight(), customIconHeight));

    const auto side = shareOfSmallerSide * juce::jmin (area.getWidth(), area.getHeight());
    return area.withSizeKeepingCentre (side, side);
}

void IconButton::paintIcon (juce::Graphics& g, bool highlighted, bool pressed) const
{
    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    // A 3% inset on every side.
    const juce::Rectangle<float> area (0.03f * w, 0.03f * h, 0.94f * w, 0.94f * h);

    // The disc shows only with hover feedback on and the button enabled; pressed colours take
    // precedence over hover ones.
    if (hoverFeedback && (highlighted || pressed) && isEnabled())
    {
        const auto disc = area.reduced (0.08f * area.getWidth(), 0.08f * area.getHeight());
        g.setColour (pressed ? Palette::Icon::pressedDisc : Palette::Icon::hoverDisc);
        g.fillEllipse (disc);
        g.setColour (pressed ? Palette::Icon::pressedRing : Palette::Icon::hoverRing);
        // The ring is at least one pixel thick.
        g.drawEllipse (disc, juce::jmax (0.03f * h, 1.0f));
    }

    if (icon != nullptr)
    {
        // A drawable takes priority over iconKind.
        icon->drawWithin (g, getIconArea (area, 0.62f), juce::RectanglePlacement::centred, 1.0f);
        return;
    }

    switch (iconKind)
    {
        case IconKind::none:      break;
        case IconKind::gear:      paintGear (g, area); break;
        // Both arrows share one painter; paintArrow picks the direction from iconKind.
        case IconKind::undoArrow:
        case IconKind::redoArrow: paintArrow (g, area, highlighted, pressed); break;
    }
}

void IconButton::paintGear (juce::Graphics& g, juce::Rectangle<float> area) const
{
    const auto iconArea = getIconArea (area, 0.64f);
    const auto centre = area.getCentre();
    // The ring's radius is 42% of the icon area's smaller side.
    const auto radius = 0.42f * juce::jmin (iconArea.getWidth(), iconArea.getHeight());

    g.setColour (PanelGraphics::withAlphaScaled (Palette::Icon::foreground, getEnabledAlphaScale()));
    g.drawEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre), 1.6f);
    g.fillEllipse (juce::Rectangle<float> (0.92f * radius, 0.92f * radius).withCentre (centre));

    // Eight spokes at 45° steps run from 0.76 to 1.12 of the radius, so they cross the ring and
    // stick out past it.
    for (int spoke = 0; spoke < 8; ++spoke)
    {
        const auto angle = static_cast<float> (spoke) * juce::MathConstants<float>::pi / 4.0f;
        const juce::Point<float> direction (std::cos (angle), std::sin (angle));
        g.drawLine ({ centre + direction * (0.76f * radius), centre + direction * (1.12f * radius) }, 1.5f);
    }
}

void IconButton::paintArrow (juce::Graphics& g, juce::Rectangle<float> area, bool highlighted, bool pressed) const
{
    const auto alphaScale = getEnabledAlphaScale();
    // The frame square is 86% of the area's smaller side.
    const auto side = 0.86f * juce::jmin (area.getWidth(), area.getHeight());
    const auto square = area.withSizeKeepingCentre (side, side);
    const auto corner = 0.18f * side;
    const auto thickness = 0.025f * side;
    const auto frame = PanelGraphics::withAlphaScaled (pressed ? Palette::Icon::pressedFrame : Palette::Icon::frame, alphaScale);

    // Highlighting fills the square with the frame colour; the outline is then drawn over it in
    // the same colour.
    if (highlighted)
    {
        g.setColour (frame);
        g.fillRoundedRectangle (square, corner);
    }

    g.setColour (frame);
    g.drawRoundedRectangle (square, corner, thickness);

    // An enabled, highlighted button gets 0.78 × 255 = 198.9, rounded to 199. A disabled,
    // unhighlighted one gets 0.54 × 0.35 × 255 = 48.2, rounded to 48.
    const auto ringAlpha = static_cast<juce::uint8> (std::round ((highlighted ? 0.78f : 0.54f) * alphaScale * 255.0f));
    g.setColour (Palette::Icon::frameRing.withAlpha (ringAlpha));
    g.drawRoundedRectangle (square.reduced (thickness / 2.0f), corner, thickness);

    // A thin gloss strip just below the top edge, 74% of the square wide.
    const juce::Rectangle<float> gloss (square.getX() + 0.13f * side, square.getY() + 0.045f * side, 0.74f * side, 0.018f * side);
    g.setColour (Palette::Icon::gloss.withAlpha (0.065f * alphaScale));
    g.fillRoundedRectangle (gloss, gloss.getHeight() / 2.0f);

    // A custom size caps the arrow at the smaller of its width and height.
    const auto arrowSide = useCustomIconSize ? juce::jmin (side, customIconWidth, customIconHeight) : 0.57f * side;
    const auto arrowSquare = square.withSizeKeepingCentre (arrowSide, arrowSide);
    const auto arrow = makeArrow (arrowSquare, iconKind == IconKind::redoArrow);
    const juce::PathStrokeType stroke (0.095f * arrowSide, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    g.setColour (Palette::Icon::arrowShadow.withAlpha (0.3f * alphaScale));
    // The shadow is drawn first, 2.5% of the arrow side lower, so the foreground stroke covers all
    // but its lower edge.
    g.strokePath (arrow, stroke, juce::AffineTransform::translation (0.0f, 0.025f * arrowSide));
    g.setColour (PanelGraphics::withAlphaScaled (Palette::Icon::foreground, alphaScale));
    g.strokePath (arrow, stroke);
}
