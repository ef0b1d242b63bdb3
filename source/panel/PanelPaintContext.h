#pragma once

#include "MeterBallistics.h"
#include "PanelLayout.h"

/** What the panel's painters read, gathered afresh at the start of every paint. */
struct PanelPaintContext
{
    const PanelLayout& layout;
    bool powerOn;
    bool monoBassOn;
    bool monitorSwitchOn;   // MONO or SIDE SOLO
    MeterReadings meters;

    /** Where opaque artwork painted later covers the panel (OpaqueCover); empty unless
        painting. */
    juce::RectangleList<float> covered {};

    /** A colour at one alpha with the power on and another with it off. */
    juce::Colour dimmable (juce::Colour, float alphaOn, float alphaOff) const;
};
