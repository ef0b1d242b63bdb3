#pragma once

#include "TarvelGUI.h"

/** A plain plug-in editor that shows the main panel alone, with a tooltip window so the
    controls' tooltips appear on hover. It keeps the panel's proportions when resized. */
class PanelEditor : public juce::AudioProcessorEditor
{
public:
    explicit PanelEditor (TarvelAudioProcessor&);

    static constexpr int defaultWidth = 914;
    static constexpr int defaultHeight = 682;

    void resized() override;

private:
    TarvelGUI panel;
    juce::TooltipWindow tooltipWindow { this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelEditor)
};
