#pragma once

#include "PanelPaintContext.h"

/** Paints the rounded section panels with their titles and texts, the captions over the
    knobs and the scale labels under their readouts. */
class SectionPainter
{
public:
    SectionPainter (juce::Graphics&, const PanelPaintContext&);

    /** A section panel; a highlighted one is outlined in the accent colour while the power is on. */
    void paintSectionPanel (juce::Rectangle<float> area, const juce::String& title, bool highlighted) const;

    void paintMonoBassSection() const;
    void paintChannelToolsSection() const;

    /** The caption over a knob; an inactive knob's caption is dimmed. */
    void paintKnobCaption (juce::Rectangle<int> knobBounds, const juce::String& caption, bool knobActive) const;

    void paintWidthScale() const;
    void paintBalanceScale() const;
    void paintOutputScale() const;

private:
    struct ScaleLabels
    {
        const char* left;
        const char* centre;
        const char* right;
        juce::Colour centreColour;
        float endAlphaOn, endAlphaOff, centreAlphaOn, centreAlphaOff;
    };

    void paintScale (juce::Rectangle<float> box, float fontHeight, const ScaleLabels&) const;

    juce::Graphics& g;
    const PanelPaintContext& context;
    const float s;
};
