/*
 * Chooses a colour's alpha from the power state, replacing its own.
 */
#include "PanelPaintContext.h"

#include "PanelGraphics.h"

juce::Colour PanelPaintContext::dimmable (juce::Colour colour, float alphaOn, float alphaOff) const
{
    return PanelGraphics::colourAt (colour, powerOn ? alphaOn : alphaOff);
}
