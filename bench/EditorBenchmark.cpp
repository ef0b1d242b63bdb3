// Cost of opening the editor (building the panel and menu bar, reading the settings file,
// sizing the window) and of one full repaint of the whole window at its usual size,
// painted with the framework's software renderer and no display.

#include "GuiBenchmarkMain.h"
#include "editor/TarvelAudioProcessorEditor.h"

#include <cstdlib>

namespace
{
    void OpenEditor (benchmark::State& state)
    {
        TarvelAudioProcessor processor;

        for (auto _ : state)
        {
            const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
            benchmark::DoNotOptimize (editor->getWidth());
        }
    }

    void PaintEditor (benchmark::State& state)
    {
        TarvelAudioProcessor processor;
        processor.loadFactoryPreset ("Wide 150");

        const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        editor->setSize (914, 749);
        juce::Image image (juce::Image::RGB, editor->getWidth(), editor->getHeight(), true, juce::SoftwareImageType());

        for (auto _ : state)
        {
            juce::Graphics g (image);
            editor->paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelAt (10, 10));
        }
    }
}

BENCHMARK (OpenEditor)->Unit (benchmark::kMillisecond);
BENCHMARK (PaintEditor)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    // A folder of its own for HOME, so no settings file of the user's is read.
    const auto home = juce::File::createTempFile ("tarvel-bench-home");
    home.createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    const auto result = runGuiBenchmarks (argc, argv);
    home.deleteRecursively();
    return result;
}
