// Cost of one full repaint of the main panel, at the size of the panel in a 914 x 749 editor,
// and of the parts its 33 ms timer repaints while meters or a knob move, painted with the
// framework's software renderer.

#include "GuiBenchmarkMain.h"
#include "panel/TarvelGUI.h"

namespace
{
    constexpr int panelWidth = 914;
    constexpr int panelHeight = 682;

    /** Paints the panel, or the part of it in the area the function picks, as often as asked. */
    void paintPanel (benchmark::State& state, bool powerOn,
                     std::function<juce::RectangleList<int> (const TarvelGUI&)> areaToPaint = {})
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

        const auto area = areaToPaint ? areaToPaint (panel) : juce::RectangleList<int> (panel.getLocalBounds());
        const auto probe = area.getBounds().getCentre();
        juce::Image image (juce::Image::RGB, panelWidth, panelHeight, true, juce::SoftwareImageType());

        for (auto _ : state)
        {
            juce::Graphics g (image);
            g.reduceClipRegion (area);
            panel.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelAt (probe.x, probe.y));
        }
    }

    void PaintPanelPowerOn (benchmark::State& state) { paintPanel (state, true); }
    void PaintPanelPowerOff (benchmark::State& state) { paintPanel (state, false); }

    // What a tick repaints while music plays: both readouts, a few segments and the
    // correlation marker's move.
    void PaintMeterTick (benchmark::State& state)
    {
        paintPanel (state, true, [] (const TarvelGUI& panel) {
            const auto shown = [&] (MeterReadings readings) {
                return ShownPanelState::of ({ panel.getLayout(), true, true, true, readings }, panel.getLocalBounds());
            };
            return shown ({ -1.0f, -2.0f, 0.6f }).areasChangedSince (shown ({ -4.2f, -3.9f, 0.57f }), panel.getLayout());
        });
    }

    // What a knob moved by the host repaints: the knob and its readout.
    void PaintOneKnob (benchmark::State& state)
    {
        paintPanel (state, true, [] (const TarvelGUI& panel) {
            return juce::RectangleList<int> (panel.getLayout().widthKnob.getUnion (panel.getLayout().widthValueLabel));
        });
    }
}

BENCHMARK (PaintPanelPowerOn)->Unit (benchmark::kMillisecond);
BENCHMARK (PaintPanelPowerOff)->Unit (benchmark::kMillisecond);
BENCHMARK (PaintMeterTick)->Unit (benchmark::kMillisecond);
BENCHMARK (PaintOneKnob)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    return runGuiBenchmarks (argc, argv);
}
