/*
 * Builds the plug-in editor around the panel and keeps the panel filling the whole window.
 */
#include "PanelEditor.h"

PanelEditor::PanelEditor (TarvelAudioProcessor& processorToEdit)
    : AudioProcessorEditor (processorToEdit), panel (processorToEdit)
{
    addAndMakeVisible (panel);

    setResizable (true, true);
    // The window can shrink to half the default size or grow to twice it, and the fixed aspect
    // ratio holds it at 914:682 throughout.
    setResizeLimits (defaultWidth / 2, defaultHeight / 2, defaultWidth * 2, defaultHeight * 2);
    getConstrainer()->setFixedAspectRatio (static_cast<double> (defaultWidth) / defaultHeight);
    setSize (defaultWidth, defaultHeight);
}

void PanelEditor::resized()
{
    panel.setBounds (getLocalBounds());
}
