// Cost of one full repaint of the main panel, as its 33 ms timer asks for, at the size of
// the panel in a 914 x 749 editor, painted with the framework's software renderer.

#include "GuiBenchmarkMain.h"
#include "panel/TarvelGUI.h"

namespace
{
    constexpr int panelWidth = 914;
    constexpr int panelHeight = 682;

    void paintPanel (benchmark::State& state, bool powerOn)
    {
        TarvelAudioProcessor processor;
        processor.setParameterValue (ParameterIds::power, powerOn ? 1.0f : 0.0f);
        processor.setParameterValue (ParameterIds::width, 150.0f);
        processor.setParameterValue (ParameterIds::monoBassEnabled, 1.0f);
        processor.setParameterValue (ParameterIds::mono, 1.0f);

        TarvelGUI panel (processor);
        panel.setSize (panelWidth, panelHeight);
        // Loud meters light most segments, the costliest case.
        panel.showMeterReadings ({ -1.0f, -2.0f, 0.6f });

        juce::Image image (juce::Image::RGB, panelWidth, panelHeight, true, juce::SoftwareImageType());

        for (auto _ : state)
        {
            juce::Graphics g (image);
            panel.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelAt (panelWidth / 2, panelHeight / 2));
        }
    }

    void PaintPanelPowerOn (benchmark::State& state) { paintPanel (state, true); }
    void PaintPanelPowerOff (benchmark::State& state) { paintPanel (state, false); }
}

BENCHMARK (PaintPanelPowerOn)->Unit (benchmark::kMillisecond);
BENCHMARK (PaintPanelPowerOff)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    return runGuiBenchmarks (argc, argv);
}
