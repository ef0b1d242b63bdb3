// tarvel-snapshot: paints the Tarvel editor in a given state into a PNG file, headless.

#include "panel/TarvelGUI.h"
#include "SnapshotOptions.h"

#include <iostream>

namespace
{
    int fail (const juce::String& message)
    {
        std::cerr << "tarvel-snapshot: error: " << message << std::endl;
        return 1;
    }

    TarvelGUI* findPanel (juce::Component& root)
    {
        if (auto* panel = dynamic_cast<TarvelGUI*> (&root))
            return panel;

        for (auto* child : root.getChildren())
            if (auto* panel = findPanel (*child))
                return panel;

        return nullptr;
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
}

int main (int argc, char* argv[])
{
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

    TarvelAudioProcessor processor;
    for (const auto& [id, value] : options.settings)
        processor.setParameterValue (id.toRawUTF8(), value);

    const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    if (editor == nullptr)
        return fail ("the plug-in made no editor");

    editor->setSize (options.width, options.height);

    auto* panel = findPanel (*editor);
    if (panel == nullptr)
        return fail ("the editor holds no main panel");

    if (options.meters.has_value())
        panel->showMeterReadings (*options.meters);

    juce::Component& subject = options.panelOnly ? static_cast<juce::Component&> (*panel) : *editor;
    const auto image = subject.createComponentSnapshot (subject.getLocalBounds(), true, 1.0f);

    if (! writePng (image, options.output))
        return fail ("cannot write " + options.output.getFullPathName());

    std::cout << "Wrote " << options.output.getFullPathName() << " (" << image.getWidth() << " x " << image.getHeight()
              << ")" << std::endl;
    return 0;
}
