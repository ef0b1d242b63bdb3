/*
 * Shows a hosted CLAP plug-in's own editor inside a JUCE component. canShow and create both rely
 * on embeddableGuiOf, which needs the GUI extension to support this platform's window API; that
 * API is set only for X11. create asks the plug-in to make its GUI, the constructor sizes the
 * component from it, and embedding waits until the component is showing, when an XEmbed host
 * window is handed to the plug-in as its parent. A plug-in's size request arrives through
 * resizeForPlugin, while a size the host picks is negotiated in componentMovedOrResized.
 */
#include "ClapEditor.h"

#include "ClapPluginInstance.h"

namespace
{
#if JUCE_LINUX || JUCE_BSD
    constexpr const char* windowApi = CLAP_WINDOW_API_X11;
#else
    // With no window API, every plug-in is reported as having no embeddable editor.
    constexpr const char* windowApi = nullptr;
#endif

    const clap_plugin_gui* embeddableGuiOf (const ClapPluginInstance& instance)
    {
        const auto* gui = instance.getExtension<clap_plugin_gui> (CLAP_EXT_GUI);
        // The false asks about an embedded window, not a floating one.
        return gui != nullptr && windowApi != nullptr && gui->is_api_supported (&instance.getPlugin(), windowApi, false) ? gui : nullptr;
    }
}

bool ClapEditor::canShow (const ClapPluginInstance& instance)
{
    return embeddableGuiOf (instance) != nullptr;
}

std::unique_ptr<ClapEditor> ClapEditor::create (ClapPluginInstance& instance)
{
    const auto* gui = embeddableGuiOf (instance);
    // When create fails there is nothing to destroy; a ClapEditor exists only after gui.create
    // succeeded, and the destructor relies on that to call destroy.
    if (gui == nullptr || ! gui->create (&instance.getPlugin(), windowApi, false))
        return nullptr;

    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<ClapEditor> (new ClapEditor (instance, *gui));
}

ClapEditor::ClapEditor (ClapPluginInstance& owner, const clap_plugin_gui& guiExtension)
    : AudioProcessorEditor (owner), ComponentMovementWatcher (this), instance (owner), gui (guiExtension)
{
    setOpaque (true);
    setSizeFromPlugin();
}

ClapEditor::~ClapEditor()
{
#if JUCE_LINUX || JUCE_BSD
    // The plug-in's window leaves the host window before the plug-in destroys it.
    if (embedding != nullptr)
        embedding->removeClient();
#endif

    gui.destroy (&instance.getPlugin());
    // Tells the owning processor that its editor is gone, after the plug-in's GUI has been
    // destroyed.
    processor.editorBeingDeleted (this);
}

void ClapEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

bool ClapEditor::resizeForPlugin (uint32_t width, uint32_t height)
{
    // A zero width or height is refused, and false goes back to the plug-in.
    if (width == 0 || height == 0)
        return false;

    // The flag is true only while setSize runs, so the resize callback it triggers does not send
    // the same size back to the plug-in.
    const juce::ScopedValueSetter<bool> inResize (resizing, true);
    setSize (static_cast<int> (width), static_cast<int> (height));
    return true;
}

void ClapEditor::setSizeFromPlugin()
{
    uint32_t width = 0, height = 0;
    if (gui.get_size (&instance.getPlugin(), &width, &height))
        resizeForPlugin (width, height);
}

void ClapEditor::componentMovedOrResized (bool, bool wasResized)
{
    if (! wasResized)
        return;

    // A size the host chose goes to the plug-in, as far as the plug-in can take it.
    if (! resizing)
    {
        const auto& plugin = instance.getPlugin();
        auto width = static_cast<uint32_t> (getWidth()), height = static_cast<uint32_t> (getHeight());

        // adjust_size may change width and height to a size the plug-in accepts; if any step
        // fails, the component returns to the plug-in's current size.
        if (gui.can_resize (&plugin) && gui.adjust_size (&plugin, &width, &height) && gui.set_size (&plugin, width, height))
            resizeForPlugin (width, height);
        else
            setSizeFromPlugin();
    }

#if JUCE_LINUX || JUCE_BSD
    if (embedding != nullptr)
    {
        // Keeps the XEmbed child covering the whole component after every resize.
        embedding->setBounds (getLocalBounds());
        embedding->updateEmbeddedBounds();
    }
#endif
}

void ClapEditor::componentVisibilityChanged()
{
    embed();
}

void ClapEditor::embed()
{
    // Does nothing once a parent window has been set, or while the component is not on screen.
    if (parentWindow != 0 || ! isShowing())
        return;

#if JUCE_LINUX || JUCE_BSD
    // Takes keyboard focus, but does not let the foreign window resize the component, so sizes
    // only change through the CLAP calls.
    embedding = std::make_unique<juce::XEmbedComponent> (true, false);
    embedding->setBounds (getLocalBounds());
    addAndMakeVisible (*embedding);

    clap_window window {};
    window.api = CLAP_WINDOW_API_X11;
    window.x11 = embedding->getHostWindowID();

    // The editor is shown only after the plug-in accepts its parent window.
    if (gui.set_parent (&instance.getPlugin(), &window))
    {
        parentWindow = window.x11;
        gui.show (&instance.getPlugin());
    }
#endif
}
