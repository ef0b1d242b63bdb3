#include "PanelPaintContext.h"

#include "PanelGraphics.h"

juce::Colour PanelPaintContext::dimmable (juce::uint32 rgb, float alphaOn, float alphaOff) const
{
    return PanelGraphics::colourAt (rgb, powerOn ? alphaOn : alphaOff);
}
