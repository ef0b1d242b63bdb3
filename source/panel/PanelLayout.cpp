/*
 * Computes every rectangle of the main panel from its size in one pass. forSize picks the scale,
 * insets the panel, stacks the header and two rows, and splits each row into three sections. It
 * then hands each section to a helper that places that section's controls. The helpers read scale
 * and the section rectangles already stored on the layout, so forSize must fill those before
 * calling them. Control bounds are rounded to whole pixels, while rows and sections stay
 * fractional for the painters.
 */
#include "PanelLayout.h"

#include <tuple>

namespace
{
    /** A w × h rectangle whose horizontal centre is centreX, on the given row. */
    juce::Rectangle<float> centredOnRow (float centreX, float width, juce::Rectangle<float> row)
    {
        // Only y and height come from the row, so the rectangle can stick out past the row's sides
        // when width is larger than the row.
        return { centreX - width / 2.0f, row.getY(), width, row.getHeight() };
    }

    /** Left, middle and right sections of a row: the outer two take their fractions of the
        width left after the two gaps, the middle one the rest. */
    std::tuple<juce::Rectangle<float>, juce::Rectangle<float>, juce::Rectangle<float>>
        splitRow (juce::Rectangle<float> row, float leftFraction, float rightFraction, float gap)
    {
        // The fractions apply to the width left after both gaps, not to the full width. For a 600
        // wide row with a gap of 9 and fractions of 0.285, columns is 582, each outer section is
        // 165.87 wide and the middle one gets 582 − 331.74 = 250.26.
        const auto columns = row.getWidth() - 2.0f * gap;
        const auto left = row.removeFromLeft (leftFraction * columns);
        row.removeFromLeft (gap);
        const auto right = row.removeFromRight (rightFraction * columns);
        row.removeFromRight (gap);
        return { left, row, right };
    }
}

// A width of 900 gives 1 and a width of 450 gives 0.5. A width of 300 would give 0.333, which is
// raised to 0.48. The height plays no part, so a tall narrow panel keeps the scale of its width.
float PanelLayout::scaleForWidth (int panelWidth) noexcept
{
    return juce::jmax (static_cast<float> (panelWidth) / designWidth, minimumScale);
}

PanelLayout PanelLayout::forSize (int panelWidth, int panelHeight)
{
    PanelLayout layout;
    // The scale is stored on the layout before any helper runs, because layOutHeader and the
    // section helpers read it from there.
    const auto s = layout.scale = scaleForWidth (panelWidth);

    // There are two insets: 9 s all round, then 17 s across and 13 s down. At scale 1 the content
    // therefore starts at (26, 22).
    auto area = juce::Rectangle<float> (0.0f, 0.0f, static_cast<float> (panelWidth), static_cast<float> (panelHeight))
                    .reduced (9.0f * s)
                    .reduced (17.0f * s, 13.0f * s);

    layout.headerArea = area.removeFromTop (88.0f * s);
    area.removeFromTop (8.0f * s);
    // The top row takes 56% of the height left after the header and its gap. The bottom row takes
    // the rest after a further 9 s gap.
    layout.topRowArea = area.removeFromTop (area.getHeight() * 0.56f);
    area.removeFromTop (9.0f * s);
    layout.bottomRowArea = area;

    // Both rows use the same 9 s gap. The top row gives width and balance equal outer shares. The
    // bottom row gives channel tools the widest share and output a narrower one, with metering in
    // the middle.
    std::tie (layout.widthSection, layout.monoBassSection, layout.balanceSection) =
        splitRow (layout.topRowArea, 0.285f, 0.285f, 9.0f * s);
    std::tie (layout.channelToolsSection, layout.meteringSection, layout.outputSection) =
        splitRow (layout.bottomRowArea, 0.325f, 0.215f, 9.0f * s);

    layout.layOutHeader();

    // The values are, in KnobSectionMetrics order, the side inset, the scale strip height, the
    // knob height and width fractions, the label cap and the label width fraction. Width and
    // balance share them, and output has its own tighter set.
    const KnobSectionMetrics sideKnobs { 12.0f, 35.0f, 0.96f, 0.84f, 135.0f, 0.7f };
    const auto width = layout.layOutKnobSection (layout.widthSection, sideKnobs);
    layout.widthKnob = width.knob;
    layout.widthValueLabel = width.label;

    const auto balance = layout.layOutKnobSection (layout.balanceSection, sideKnobs);
    layout.balanceKnob = balance.knob;
    layout.balanceValueLabel = balance.label;

    // Mono bass and channel tools have their own layouts because they hold buttons beside a knob
    // or in place of one.
    layout.layOutMonoBassSection();
    layout.layOutChannelToolsSection();

    const auto output = layout.layOutKnobSection (layout.outputSection, { 10.0f, 29.0f, 0.94f, 0.86f, 122.0f, 0.9f });
    layout.outputKnob = output.knob;
    layout.outputValueLabel = output.label;
    return layout;
}

void PanelLayout::layOutHeader()
{
    const auto s = scale;
    const auto h = headerArea;

    // The logo is a 48 s square, 19 s in from the header's left edge and centred on its height.
    brandLogo = juce::Rectangle<float> (h.getX() + 19.0f * s, h.getY() + h.getHeight() / 2.0f - 24.0f * s, 48.0f * s, 48.0f * s)
                    .toNearestInt();

    // Right-aligned in the header less its margins, centred vertically, then raised a little.
    const auto side = 70.0f * s;
    // jmax keeps the inner width from going negative in a narrow header. The button's right edge
    // sits 8 s in from the header's right edge.
    const auto x = h.getX() + 8.0f * s + juce::jmax (0.0f, h.getWidth() - 16.0f * s) - side;
    // At scale 1 in an 88 tall header, y is top + 2 + 42 − 35 − 3 = top + 6.
    const auto y = h.getY() + 2.0f * s + juce::jmax (0.0f, h.getHeight() - 4.0f * s) / 2.0f - side / 2.0f - 3.0f * s;
    powerButton = juce::Rectangle<float> (x, y, side, side).toNearestInt();
}

PanelLayout::KnobPlacement PanelLayout::layOutKnobSection (juce::Rectangle<float> section, const KnobSectionMetrics& m) const
{
    const auto s = scale;
    // Bands are peeled off in order: the title from the top, then from the bottom the scale strip,
    // the readout row and an 8 s gap. The knob square gets what remains.
    auto a = section.reduced (m.insetX * s, 9.0f * s);
    a.removeFromTop (42.0f * s);                 // title band
    a.removeFromBottom (m.scaleStripHeight * s);
    const auto labelRow = a.removeFromBottom (27.0f * s);
    a.removeFromBottom (8.0f * s);

    // The smaller of the two fractions wins, so the knob stays square and inside a. For a 150 ×
    // 120 area with fractions of 0.96 and 0.84, knobSize is min(115.2, 126) = 115.2.
    const auto knobSize = juce::jmin (m.knobHeightFraction * a.getHeight(), m.knobWidthFraction * a.getWidth());
    // The readout width is capped at labelMaxWidth s but narrows along with a slim section.
    const auto labelWidth = juce::jmin (m.labelMaxWidth * s, m.labelWidthFraction * a.getWidth());

    return { a.withSizeKeepingCentre (knobSize, knobSize).toNearestInt(),
             centredOnRow (a.getCentreX(), labelWidth, labelRow).toNearestInt() };
}

void PanelLayout::layOutMonoBassSection()
{
    const auto s = scale;
    // The left 60% holds the cutoff knob column. The right part, after a 14 s gap, holds the
    // button.
    auto a = monoBassSection.reduced (14.0f * s, 9.0f * s);
    const auto left = a.removeFromLeft (0.6f * a.getWidth());

    auto l = left;
    l.removeFromTop (41.0f * s);
    // columnTop is taken before the bottom trims, so the button's centre follows the column rather
    // than the knob.
    const auto columnTop = l.getY();
    l.removeFromBottom (30.0f * s);
    const auto columnHeight = l.getHeight();
    const auto labelRow = l.removeFromBottom (28.0f * s);
    l.removeFromBottom (8.0f * s);
    l.removeFromTop (10.0f * s);

    // The height limit uses the trimmed column, but the width limit uses the untrimmed left part.
    const auto knobSize = juce::jmin (0.94f * l.getHeight(), 0.85f * left.getWidth());
    cutoffKnob = l.withSizeKeepingCentre (knobSize, knobSize).toNearestInt();
    cutoffValueLabel = centredOnRow (left.getCentreX(), juce::jmin (126.0f * s, 0.78f * left.getWidth()), labelRow)
                           .toNearestInt();

    a.removeFromLeft (14.0f * s);
    // The button is at most 124 s wide and narrows to 94% of the right part when that is smaller.
    const auto buttonWidth = juce::jmin (124.0f * s, 0.94f * a.getWidth());
    const auto buttonHeight = 41.0f * s;
    const auto buttonCentreY = columnTop + columnHeight / 2.0f + 18.0f * s;
    monoBassButton = juce::Rectangle<float> (a.getCentreX() - buttonWidth / 2.0f, buttonCentreY - buttonHeight / 2.0f,
                                             buttonWidth, buttonHeight)
                         .toNearestInt();
}

void PanelLayout::layOutChannelToolsSection()
{
    const auto s = scale;
    auto a = channelToolsSection.reduced (12.0f * s, 9.0f * s);
    // These offsets match those in SectionPainter::paintChannelToolsSection, which paints the
    // MONITOR and ROUTING & POLARITY bands into these gaps. Changing one set alone misplaces the
    // bands.
    a.removeFromTop (40.0f * s);   // title
    a.removeFromTop (16.0f * s);   // "MONITOR"

    auto monitorRow = a.removeFromTop (43.0f * s);
    // Two equal halves sit either side of an 8 s gap.
    monoButton = monitorRow.removeFromLeft ((monitorRow.getWidth() - 8.0f * s) / 2.0f).toNearestInt();
    monitorRow.removeFromLeft (8.0f * s);
    sideSoloButton = monitorRow.toNearestInt();

    a.removeFromTop (7.0f * s + 16.0f * s);   // gap and "ROUTING & POLARITY"

    auto routingRow = a.removeFromTop (43.0f * s);
    // Three equal thirds are cut after the two 7 s gaps. The right button takes whatever remains,
    // so any rounding leftover goes to it.
    const auto third = (routingRow.getWidth() - 14.0f * s) / 3.0f;
    swapButton = routingRow.removeFromLeft (third).toNearestInt();
    routingRow.removeFromLeft (7.0f * s);
    invertLeftButton = routingRow.removeFromLeft (third).toNearestInt();
    routingRow.removeFromLeft (7.0f * s);
    invertRightButton = routingRow.toNearestInt();
}
