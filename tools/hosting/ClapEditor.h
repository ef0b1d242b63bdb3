#pragma once

#include <clap/ext/gui.h>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

class ClapPluginInstance;

/** A hosted CLAP plug-in's own editor, made through the CLAP GUI extension and embedded in
    this component's window once that is on screen, sized as the plug-in asks.

    Embedding is written for X11 (Linux), where the plug-in's window goes into a host window
    of the framework's XEmbed component. Elsewhere canShow is false: Windows would hand the
    plug-in the HWND of a child window here instead (CLAP_WINDOW_API_WIN32). */
class ClapEditor final : public juce::AudioProcessorEditor,
                         private juce::ComponentMovementWatcher
{
public:
    /** Whether the plug-in has an editor this host can embed. */
    static bool canShow (const ClapPluginInstance&);

    /** The plug-in's editor made, at the size it asks for, not yet embedded; or nullptr. */
    static std::unique_ptr<ClapEditor> create (ClapPluginInstance&);

    ~ClapEditor() override;

    /** Takes the size the plug-in asks for; false if it cannot be had. */
    bool resizeForPlugin (uint32_t width, uint32_t height);

    /** The native window the plug-in's editor was handed as its parent, or 0 before then. */
    unsigned long getParentWindowId() const noexcept { return parentWindow; }

    void paint (juce::Graphics&) override;

private:
    ClapEditor (ClapPluginInstance&, const clap_plugin_gui&);

    void componentMovedOrResized (bool wasMoved, bool wasResized) override;
    void componentPeerChanged() override {}
    void componentVisibilityChanged() override;
    using ComponentMovementWatcher::componentMovedOrResized;
    using ComponentMovementWatcher::componentVisibilityChanged;

    void embed();
    void setSizeFromPlugin();

    ClapPluginInstance& instance;
    const clap_plugin_gui& gui;
    unsigned long parentWindow = 0;
    bool resizing = false;

#if JUCE_LINUX || JUCE_BSD
    std::unique_ptr<juce::XEmbedComponent> embedding;
#endif
};
