#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The brand mark in the header: a disc with a waveform cut across it, drawn from a
    small vector document. It is never enlarged beyond its own size. */
class BrandLogoSimple : public juce::Component
{
public:
    BrandLogoSimple();

    void paint (juce::Graphics&) override;

    bool hasDrawing() const noexcept { return logo != nullptr; }

private:
    std::unique_ptr<juce::Drawable> logo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrandLogoSimple)
};
