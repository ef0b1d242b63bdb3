#pragma once

#include "MenuBar.h"
#include "panel/TarvelGUI.h"
#include "processor/TarvelAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The plug-in's window: the menu bar across the top and the main panel below it.

    It opens at a size derived from its display's work area and the chosen display size,
    or at the size kept in the plug-in state, resizes at a fixed aspect ratio within limits
    that fit the display, and keeps every size the user or host gives it in the state. */
class TarvelAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit TarvelAudioProcessorEditor (TarvelAudioProcessor&);

    void resized() override;

    MenuBar& getMenuBar() noexcept { return menuBar; }
    TarvelGUI& getPanel() noexcept { return gui; }
    MenuBar::GuiScalePreset getGuiScalePreset() const noexcept { return guiScalePreset; }

private:
    void applyWindowSize();
    juce::Rectangle<int> computeScaledWindowSize() const;
    juce::Rectangle<int> getDisplayWorkArea() const;
    void handleGuiScalePresetChange (MenuBar::GuiScalePreset);

    TarvelAudioProcessor& tarvelProcessor;
    const ProductConfig config;
    TarvelGUI gui;
    MenuBar menuBar;
    juce::TooltipWindow tooltipWindow { this };
    bool applyingWindowSize = false;
    MenuBar::GuiScalePreset guiScalePreset = MenuBar::GuiScalePreset::percent100;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarvelAudioProcessorEditor)
};
