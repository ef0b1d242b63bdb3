/*
 * Paints the panel's fixed layers through a painter made for one Graphics context, where every
 * size is a design length times the layout scale s. paintBackground lays down, back to front, the
 * ground at the edges, the plate gradient, a clipped sheen, the brushed lines, three rims and four
 * screws. paintHeader draws the title, the tagline with its side rules, the brand box with its
 * text and the power caption. brandBox is static so that its placement can be computed from the
 * layout alone.
 */
#include "BackgroundPainter.h"

#include "Palette.h"
#include "PanelGraphics.h"

using namespace PanelGraphics;

// Only references are kept, so the painter must not outlive the graphics context or the paint
// context.
BackgroundPainter::BackgroundPainter (juce::Graphics& graphics, const PanelPaintContext& paintContext,
                                      juce::Rectangle<float> panelBounds)
    : g (graphics), context (paintContext), bounds (panelBounds), s (paintContext.layout.scale)
{
}

void BackgroundPainter::paintBackground() const
{
    // The plate sits 8 design pixels inside the panel, and its corner radius shrinks below with
    // each inner rim.
    const auto plate = bounds.reduced (8.0f * s);
    const auto plateCorner = 18.0f * s;

    {
        // The opaque plate hides the ground everywhere but at its edges and round corners,
        // so the ground is only filled there, which keeps a full paint cheaper.
        const juce::Graphics::ScopedSaveState state (g);
        excludeInterior (g, plate, plateCorner);
        g.fillAll (Palette::Plate::ground);
    }

    g.setGradientFill (verticalGradient (Palette::Plate::top, Palette::Plate::bottom, plate));
    fillRoundedRectangleAround (g, plate, plateCorner, context.covered);

    {
        // The sheen fades out at a third of the height; below that it would blend nothing.
        const auto sheenEnd = plate.getY() + 0.32f * plate.getHeight();
        const juce::Graphics::ScopedSaveState state (g);
        // The clip stops the sheen's fill at sheenEnd, and the saved state restores the full clip
        // for the layers after it.
        g.reduceClipRegion (bounds.withBottom (sheenEnd).getSmallestIntegerContainer());
        g.setGradientFill (juce::ColourGradient::vertical (Palette::Plate::sheen, plate.getY(),
                                                           Palette::Plate::sheenEnd, sheenEnd));
        fillRoundedRectangleAround (g, plate.reduced (2.0f * s), 16.0f * s, context.covered);
    }

    // The texture goes over the sheen but under the rims, so the rims stay crisp on top.
    paintTexture (plate);

    g.setColour (Palette::Plate::rim);
    // The rims are inset 0, 2 and 5 with corner radii 18, 16 and 14, which keeps their curves
    // close to parallel.
    g.drawRoundedRectangle (plate, plateCorner, 1.35f * s);
    g.setColour (Palette::Plate::rimHighlight);
    g.drawRoundedRectangle (plate.reduced (2.0f * s), 16.0f * s, 0.65f * s);
    g.setColour (Palette::Plate::rimShadow);
    g.drawRoundedRectangle (plate.reduced (5.0f * s), 14.0f * s, s);

    // Screws sit 15 design pixels in from each plate corner, inside all three rims.
    const auto inset = 15.0f * s;
    for (const auto corner : { plate.getTopLeft() + juce::Point<float> (inset, inset),
                               plate.getTopRight() + juce::Point<float> (-inset, inset),
                               plate.getBottomLeft() + juce::Point<float> (inset, -inset),
                               plate.getBottomRight() + juce::Point<float> (-inset, -inset) })
        paintScrew (corner);
}

void BackgroundPainter::paintTexture (juce::Rectangle<float> plate) const
{
    // Fine brushed lines, alternating dark and light, never closer than 3 pixels.
    const auto spacing = juce::jmax (5.5f * s, 3.0f);
    const auto firstY = plate.getY() + 8.0f * s;
    const auto endY = plate.getBottom() - 8.0f * s;

    // Lines start 8s below the plate top and stop before 8s above its bottom, so the count follows
    // the plate height.
    for (int i = 0;; ++i)
    {
        const auto y = firstY + static_cast<float> (i) * spacing;
        if (y >= endY)
            break;

        // n counts spacings from the plate top and steps by one per line, so the colours
        // alternate. At s = 1, n = round(8 / 5.5 + i) = i + 1, so the first line is dark.
        const auto n = std::lround ((y - plate.getY()) / spacing);
        g.setColour (n % 2 != 0 ? Palette::Plate::brushedDark : Palette::Plate::brushedLight);
        drawHorizontalLine (g, y, plate.getX() + 12.0f * s, plate.getRight() - 12.0f * s);
    }
}

void BackgroundPainter::paintScrew (juce::Point<float> centre) const
{
    const auto radius = 15.0f * s;
    // The head is a square whose side is radius, so its diameter is 15s.
    const auto head = juce::Rectangle<float> (radius, radius).withCentre (centre);

    g.setColour (Palette::Screw::shadow);
    // The shadow is the head shifted 0.9s down and painted before it, so only a lower crescent
    // shows.
    g.fillEllipse (head.translated (0.0f, 0.9f * s));

    g.setGradientFill (verticalGradient (Palette::Screw::headTop, Palette::Screw::headBottom, head));
    g.fillEllipse (head);

    g.setColour (Palette::Screw::rim);
    g.drawEllipse (head, 0.8f * s);

    // The slot, slightly tilted.
    const auto slot = juce::Point<float> (0.23f * radius, -0.08f * radius);
    g.setColour (Palette::Screw::slot);
    // The slot runs from centre − slot to centre + slot, twice the offset, and is tilted by its
    // small vertical part.
    g.drawLine ({ centre - slot, centre + slot }, 0.9f * s);
}

juce::Rectangle<float> BackgroundPainter::brandBox (const PanelLayout& layout)
{
    const auto s = layout.scale;
    const auto header = layout.headerArea;
    // A 245 × 58 box, centred vertically on the header and 4 design pixels in from its left edge.
    return { header.getX() + 4.0f * s, header.getCentreY() - 29.0f * s, 245.0f * s, 58.0f * s };
}

void BackgroundPainter::paintHeader() const
{
    const auto& layout = context.layout;
    const auto header = layout.headerArea;

    // The title box is the header without 160s on each side, raised by s.
    const auto titleBox = header.reduced (160.0f * s, 2.0f * s).translated (0.0f, -s);
    g.setColour (Palette::Header::title);
    g.setFont (font (33.0f * s));
    drawFittedText (g, "Tarvel", titleBox, juce::Justification::centred);

    // The tagline sits 21s below the title's centre line and is as wide as the title box.
    const auto taglineBox = juce::Rectangle<float> (titleBox.getX(), titleBox.getCentreY() + 21.0f * s, titleBox.getWidth(), 17.0f * s);
    const auto taglineFont = font (10.2f * s);
    const juce::String tagline ("STEREO FIELD UTILITY");
    g.setColour (context.dimmable (Palette::Text::muted, 0.92f, 0.42f));
    g.setFont (taglineFont);
    drawFittedText (g, tagline, taglineBox, juce::Justification::centred);

    // The rules end a little short of the text, however wide the typeface sets it (a text
    // too wide for its box is squeezed into the box).
    const auto textBox = taglineBox.toNearestInt().toFloat();
    const auto textHalfWidth = juce::jmin (textWidth (taglineFont, tagline), textBox.getWidth()) / 2.0f;
    // At s = 1, a tagline 120 pixels wide gives a gap of 66, so each rule runs 18 pixels, from 84
    // to 66 out from the centre.
    const auto ruleGap = textHalfWidth + 6.0f * s;
    const auto ruleY = taglineBox.getCentreY();
    const auto centreX = titleBox.getCentreX();
    // The rule colour follows the power state directly, not through dimmable.
    g.setColour (context.powerOn ? colourAt (Palette::Header::taglineRule, 0.74f)
                                 : colourAt (Palette::Header::taglineRuleOff, 0.25f));
    drawHorizontalLine (g, ruleY, centreX - 84.0f * s, textBox.getCentreX() - ruleGap);
    drawHorizontalLine (g, ruleY, textBox.getCentreX() + ruleGap, centreX + 84.0f * s);

    const auto box = brandBox (layout);
    const auto boxCorner = brandBoxCornerSize (s);
    g.setColour (Palette::Header::brandShadow);
    g.fillRoundedRectangle (box.translated (0.0f, 1.4f * s), boxCorner);
    g.setGradientFill (verticalGradient (Palette::Header::brandTop, Palette::Header::brandBottom, box));
    g.fillRoundedRectangle (box, boxCorner);
    g.setColour (Palette::Header::brandOutline);
    g.drawRoundedRectangle (box, boxCorner, s);
    g.setColour (Palette::Header::brandHighlight);
    g.drawRoundedRectangle (box.reduced (1.5f * s), 8.5f * s, 0.7f * s);

    // The brand text starts 12s right of the logo and ends 10s inside the box's right edge, since
    // its width subtracts 22s.
    const auto logoRight = static_cast<float> (layout.brandLogo.getRight());
    const auto brandTextBox = juce::Rectangle<float> (logoRight + 12.0f * s, box.getCentreY() - 15.0f * s,
                                                      box.getRight() - logoRight - 22.0f * s, 30.0f * s);
    g.setColour (context.dimmable (Palette::Text::bright, 0.96f, 0.62f));
    g.setFont (font (16.8f * s));
    drawFittedText (g, "KORVANE AUDIO", brandTextBox, juce::Justification::centredLeft);

    const auto power = layout.powerButton.toFloat();
    g.setColour (context.dimmable (Palette::Text::muted, 0.84f, 0.48f));
    g.setFont (font (8.4f * s));
    // The caption is 8s wider than the power button on each side and overlaps its bottom by 2s.
    drawText (g, "POWER", { power.getX() - 8.0f * s, power.getBottom() - 2.0f * s, power.getWidth() + 16.0f * s, 14.0f * s },
              juce::Justification::centred);
}
