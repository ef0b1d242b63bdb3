#pragma once

#include <juce_graphics/juce_graphics.h>

/** Where everything on the main panel goes, derived from the panel's size alone.

    Every length is a multiple of the panel scale s, so the panel looks the same at any
    width; below a width of 432 pixels s stops shrinking and the artwork may be clipped. */
struct PanelLayout
{
    static constexpr float designWidth = 900.0f;
    static constexpr float minimumScale = 0.48f;

    /** The panel scale s for a panel of this width. */
    static float scaleForWidth (int panelWidth) noexcept;

    /** Lays out a panel of the given size, with its top left corner at (0, 0). */
    static PanelLayout forSize (int panelWidth, int panelHeight);

    float scale = 1.0f;

    juce::Rectangle<float> headerArea, topRowArea, bottomRowArea;
    juce::Rectangle<float> widthSection, monoBassSection, balanceSection;
    juce::Rectangle<float> channelToolsSection, meteringSection, outputSection;

    juce::Rectangle<int> brandLogo, powerButton;
    juce::Rectangle<int> widthKnob, widthValueLabel;
    juce::Rectangle<int> cutoffKnob, cutoffValueLabel, monoBassButton;
    juce::Rectangle<int> balanceKnob, balanceValueLabel;
    juce::Rectangle<int> monoButton, sideSoloButton, swapButton, invertLeftButton, invertRightButton;
    juce::Rectangle<int> outputKnob, outputValueLabel;

private:
    void layOutHeader();
    void layOutMonoBassSection();
    void layOutChannelToolsSection();

    struct KnobPlacement
    {
        juce::Rectangle<int> knob, label;
    };

    /** How a section holding one knob, its readout and a scale strip is divided. */
    struct KnobSectionMetrics
    {
        float insetX, scaleStripHeight;
        float knobHeightFraction, knobWidthFraction;
        float labelMaxWidth, labelWidthFraction;
    };

    KnobPlacement layOutKnobSection (juce::Rectangle<float> section, const KnobSectionMetrics&) const;
};
