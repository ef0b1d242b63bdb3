// tarvel-snapshot: paints the Tarvel editor in a given state into a PNG file, headless
// unless a menu is to be pictured open.

#include "editor/TarvelAudioProcessorEditor.h"
#include "SnapshotOptions.h"

#include <iostream>

#include <X11/Xlib.h>

namespace
{
    // On a bare X server (no window manager) the first harmless X error would otherwise end
    // the program: only a full application gets the framework's own handler.
    int ignoreXError (Display*, XErrorEvent*) { return 0; }

    int fail (const juce::String& message)
    {
        std::cerr << "tarvel-snapshot: error: " << message << std::endl;
        return 1;
    }

    /** Writes through a temporary file, so a failed write never leaves half a picture. */
    bool writePng (const juce::Image& image, const juce::File& file)
    {
        juce::TemporaryFile temporary (file);
        {
            juce::FileOutputStream stream (temporary.getFile());
            if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, stream))
                return false;
        }
        return temporary.overwriteTargetFileWithTemporary();
    }

    bool loadPreset (TarvelAudioProcessor& processor, const juce::String& name)
    {
        if (processor.getFactoryPresetNames().contains (name))
        {
            processor.loadFactoryPreset (name);
            return true;
        }

        return processor.loadUserPreset (name);
    }

    /** The editor on screen with one of its menus open, and the menu painted over it where
        it opened. An empty image when the menu did not open. The menu is pictured at once:
        a menu on a screen with no window manager to give it focus soon closes itself. */
    juce::Image paintWithMenuOpen (TarvelAudioProcessorEditor& editor, const juce::String& menu)
    {
        editor.addToDesktop (0);
        editor.setTopLeftPosition (0, 0);
        editor.setVisible (true);

        // Pressed as a user would press it: the menu bar's button runs its click at once.
        const auto buttonName = menu == "presets" ? "Preset" : "Settings";
        for (auto* child : editor.getMenuBar().getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getName() == buttonName)
                button->onClick();

        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
        {
            auto* window = desktop.getComponent (i);
            if (window == &editor || ! window->isVisible())
                continue;

            auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
            juce::Graphics g (image);
            g.drawImageAt (window->createComponentSnapshot (window->getLocalBounds(), true, 1.0f),
                           window->getScreenX() - editor.getScreenX(), window->getScreenY() - editor.getScreenY());
            return image;
        }

        return {};
    }
}

int main (int argc, char* argv[])
{
    XSetErrorHandler (ignoreXError);
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    SnapshotOptions options;
    juce::String error;
    if (! SnapshotOptions::parse (args, options, error))
        return fail (error);

    if (options.showHelp)
    {
        std::cout << SnapshotOptions::usage();
        return 0;
    }

    if (options.openMenu.isNotEmpty() && juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        return fail ("--menu needs a display: run it under xvfb-run -a -s \"-screen 0 1920x1080x24\"");

    TarvelAudioProcessor processor;
    for (const auto& [id, value] : options.settings)
        processor.setParameterValue (id.toRawUTF8(), value);

    for (const auto& name : options.presetsToSave)
        if (! processor.saveUserPreset (name))
            return fail ("cannot save the user preset '" + name + "'");

    if (options.presetToLoad.isNotEmpty() && ! loadPreset (processor, options.presetToLoad))
        return fail ("no factory or user preset named '" + options.presetToLoad + "'");

    std::unique_ptr<TarvelAudioProcessorEditor> editor (dynamic_cast<TarvelAudioProcessorEditor*> (processor.createEditorIfNeeded()));
    if (editor == nullptr)
        return fail ("the plug-in made no editor");

    editor->setSize (options.width, options.height);
    auto& panel = editor->getPanel();

    if (options.meters.has_value())
        panel.showMeterReadings (*options.meters);

    juce::Image image;
    if (options.openMenu.isNotEmpty())
    {
        image = paintWithMenuOpen (*editor, options.openMenu);
        if (! image.isValid())
            return fail ("the " + options.openMenu + " menu did not open");
    }
    else
    {
        juce::Component& subject = options.panelOnly ? static_cast<juce::Component&> (panel) : *editor;
        image = subject.createComponentSnapshot (subject.getLocalBounds(), true, 1.0f);
    }

    if (! writePng (image, options.output))
        return fail ("cannot write " + options.output.getFullPathName());

    std::cout << "Wrote " << options.output.getFullPathName() << " (" << image.getWidth() << " x " << image.getHeight()
              << ")" << std::endl;
    return 0;
}
