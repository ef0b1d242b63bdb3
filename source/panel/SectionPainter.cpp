/*
 * Paints the section panels and their text, reading positions from the layout and state from the
 * paint context. Each panel is a shadow, a gradient fill, an optional accent glow, an outline, an
 * inner highlight and a ruled title. The mono bass and channel tools painters add captions at
 * offsets matched to PanelLayout, and the scale painters write three labels under each readout.
 * Text dims through context.dimmable, so one painter serves both power states. A painter holds
 * references to the graphics and the context, so it must not outlive the paint that made it.
 */
#include "SectionPainter.h"

#include "Palette.h"
#include "PanelGraphics.h"

using namespace PanelGraphics;

// s is copied from the layout once, and every length below is a multiple of it.
SectionPainter::SectionPainter (juce::Graphics& graphics, const PanelPaintContext& paintContext)
    : g (graphics), context (paintContext), s (paintContext.layout.scale)
{
}

void SectionPainter::paintSectionPanel (juce::Rectangle<float> area, const juce::String& title, bool highlighted) const
{
    // A highlight shows only with the power on. With it off, every panel looks plain.
    const auto lit = context.powerOn && highlighted;

    // The panel is not quite opaque, so its whole shadow is filled: only what opaque artwork
    // drawn later covers is left out.
    g.setColour (Palette::Section::shadow);
    fillRoundedRectangleAround (g, area.translated (0.0f, 1.5f * s), 11.0f * s, context.covered);

    g.setGradientFill (verticalGradient (Palette::Section::top, Palette::Section::bottom, area));
    // The fill also skips covered areas. The outlines drawn next are not clipped.
    fillRoundedRectangleAround (g, area, 11.0f * s, context.covered);

    if (lit)
    {
        g.setColour (Palette::Section::litGlow);
        // The glow stroke is centred 1.8 s outside the edge and is 3.2 s wide, so it reaches 3.4 s
        // out. ShownPanelState repaints exactly that margin.
        g.drawRoundedRectangle (area.expanded (1.8f * s), 12.0f * s, 3.2f * s);
    }

    g.setColour (lit ? Palette::Section::litOutline : Palette::Section::outline);
    g.drawRoundedRectangle (area, 11.0f * s, s);

    g.setColour (Palette::Section::innerHighlight);
    g.drawRoundedRectangle (area.reduced (2.0f * s), 9.0f * s, 0.55f * s);

    g.setColour (lit ? Palette::Section::litTitle : Palette::Section::title);
    g.setFont (font (11.6f * s));
    // The title box starts 12 s in from the left and the top and is at most 20 s tall. Each size
    // is held at zero rather than going negative in a tiny panel.
    drawText (g, title,
              { area.getX() + 12.0f * s, area.getY() + 12.0f * s, juce::jmax (0.0f, area.getWidth() - 24.0f * s),
                juce::jmin (juce::jmax (0.0f, area.getHeight() - 24.0f * s), 20.0f * s) },
              juce::Justification::centredLeft);

    g.setColour (Palette::Section::titleRule);
    // The rule lies 31 s below the section's top, inset 12 s on each side.
    drawHorizontalLine (g, area.getY() + 31.0f * s, area.getX() + 12.0f * s, area.getRight() - 12.0f * s);
}

void SectionPainter::paintMonoBassSection() const
{
    const auto section = context.layout.monoBassSection;
    paintSectionPanel (section, "MONO BASS", context.monoBassOn);

    // After a 14 s inset and the 35 s title band, the description takes the bottom 25 s. It is
    // fitted, so a long line squeezes rather than being cut.
    auto a = section.reduced (14.0f * s);
    a.removeFromTop (35.0f * s);
    g.setColour (context.dimmable (Palette::Text::muted, 0.86f, 0.42f));
    g.setFont (font (9.4f * s, false));
    drawFittedText (g, "Centers stereo content below the selected cutoff", a.removeFromBottom (25.0f * s),
                    juce::Justification::centred);

    // The text reads ON and is drawn in the engaged colour only while both the power and Mono Bass
    // are on. Otherwise it dims with the power.
    const auto engaged = context.powerOn && context.monoBassOn;
    g.setColour (engaged ? Palette::Section::engagedText : context.dimmable (Palette::Text::muted, 0.62f, 0.30f));
    g.setFont (font (9.2f * s));

    const auto button = context.layout.monoBassButton.toFloat();
    // The caption sits 32 s above the button and is 5 s wider on each side.
    drawText (g, engaged ? "LOW END CENTERING ON" : "LOW END CENTERING",
              { button.getX() - 5.0f * s, button.getY() - 32.0f * s, button.getWidth() + 10.0f * s, 24.0f * s },
              juce::Justification::centred);
}

void SectionPainter::paintChannelToolsSection() const
{
    const auto section = context.layout.channelToolsSection;
    paintSectionPanel (section, "CHANNEL TOOLS", context.monitorSwitchOn);

    // The two bands sit right above the switch rows.
    auto a = section.reduced (12.0f * s, 9.0f * s);
    // These offsets repeat those in PanelLayout::layOutChannelToolsSection, so each band lands in
    // the gap left above its row of switches.
    a.removeFromTop (40.0f * s);
    g.setColour (context.dimmable (Palette::Text::muted, 0.80f, 0.38f));
    g.setFont (font (8.9f * s));
    drawText (g, "MONITOR", a.removeFromTop (16.0f * s), juce::Justification::centredLeft);
    // This skips the 43 s monitor row and the 7 s gap below it.
    a.removeFromTop (43.0f * s + 7.0f * s);
    drawText (g, "ROUTING & POLARITY", a.removeFromTop (16.0f * s), juce::Justification::centredLeft);
}

void SectionPainter::paintKnobCaption (juce::Rectangle<int> knobBounds, const juce::String& caption, bool knobActive) const
{
    // An active knob's caption is drawn at full brightness. An inactive one is dimmed, and dimmed
    // further with the power off.
    g.setColour (knobActive ? Palette::Text::bright : context.dimmable (Palette::Text::bright, 0.66f, 0.38f));
    g.setFont (font (11.8f * s));

    const auto knob = knobBounds.toFloat();
    // The caption sits 21 s above the knob and is 10 s wider on each side, so a caption wider than
    // the knob still fits.
    drawText (g, caption, { knob.getX() - 10.0f * s, knob.getY() - 21.0f * s, knob.getWidth() + 20.0f * s, 18.0f * s },
              juce::Justification::centred);
}

void SectionPainter::paintWidthScale() const
{
    const auto& layout = context.layout;
    // The labels sit 7 s below the readout, inset 18 s from the section's sides.
    paintScale ({ layout.widthSection.getX() + 18.0f * s, static_cast<float> (layout.widthValueLabel.getBottom()) + 7.0f * s,
                  layout.widthSection.getWidth() - 36.0f * s, 15.0f * s },
                8.1f * s, { "MONO", "100 NORMAL", "WIDE", Palette::Text::bright, 0.74f, 0.34f, 0.82f, 0.38f });
}

void SectionPainter::paintBalanceScale() const
{
    const auto& layout = context.layout;
    paintScale ({ layout.balanceSection.getX() + 18.0f * s, static_cast<float> (layout.balanceValueLabel.getBottom()) + 7.0f * s,
                  layout.balanceSection.getWidth() - 36.0f * s, 15.0f * s },
                8.3f * s, { "LEFT", "CENTER", "RIGHT", Palette::Text::bright, 0.72f, 0.34f, 0.78f, 0.36f });
}

void SectionPainter::paintOutputScale() const
{
    const auto& layout = context.layout;
    // The output scale uses a smaller inset, gap and font, and its centre label is muted like the
    // ends.
    paintScale ({ layout.outputSection.getX() + 13.0f * s, static_cast<float> (layout.outputValueLabel.getBottom()) + 6.0f * s,
                  layout.outputSection.getWidth() - 26.0f * s, 13.0f * s },
                7.5f * s, { "-18", "0", "+12", Palette::Text::muted, 0.70f, 0.32f, 0.70f, 0.32f });
}

void SectionPainter::paintScale (juce::Rectangle<float> box, float fontHeight, const ScaleLabels& labels) const
{
    g.setFont (font (fontHeight));

    // Both end labels share one colour. The centre label has its own colour and alphas, so it can
    // stand out.
    g.setColour (context.dimmable (Palette::Text::muted, labels.endAlphaOn, labels.endAlphaOff));
    drawText (g, labels.left, box, juce::Justification::centredLeft);
    drawText (g, labels.right, box, juce::Justification::centredRight);

    g.setColour (context.dimmable (labels.centreColour, labels.centreAlphaOn, labels.centreAlphaOff));
    drawText (g, labels.centre, box, juce::Justification::centred);
}
