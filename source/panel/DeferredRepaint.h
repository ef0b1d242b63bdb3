#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Holds a control's repaints back until the panel's next refresh tick, so a knob the host
    automates with every audio block is painted once a tick rather than at the display's
    frame rate. The control paints as it always does; only when is changed.

    Installed as the control's cached image (the framework's hook for what a repaint of a
    component does), owned by the control; nothing is cached. */
class DeferredRepaint : public juce::CachedComponentImage
{
public:
    explicit DeferredRepaint (juce::Component& control) : owner (control) {}

    /** Passes what the control asked to repaint since the last call on to its parent. */
    void flush();

    void paint (juce::Graphics& g) override { owner.paintEntireComponent (g, false); }
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override {}

private:
    juce::Component& owner;
    juce::Rectangle<int> pending;
};
