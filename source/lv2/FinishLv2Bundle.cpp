// Run after JUCE's LV2 helper has described the bundle: finishes that description and adds
// the factory presets, each as the state a new instance has once it has loaded the preset.

#include "Lv2BundleFinisher.h"
#include "processor/TarvelAudioProcessor.h"

#include <iostream>

namespace
{
    Lv2BundleFinisher::Preset presetOf (const juce::String& label, TarvelAudioProcessor& processor)
    {
        Lv2BundleFinisher::Preset preset { label, {} };
        processor.getStateInformation (preset.state);
        return preset;
    }
}

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: finish-lv2-bundle BUNDLE_FOLDER" << std::endl;
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juceRunning;
    std::vector<Lv2BundleFinisher::Preset> presets;

    {
        // The single host program, as a fresh instance: what choosing "Default" should mean.
        TarvelAudioProcessor fresh;
        presets.push_back (presetOf (fresh.getProgramName (0), fresh));
    }

    for (const auto& name : TarvelAudioProcessor().getFactoryPresetNames())
    {
        TarvelAudioProcessor processor;
        processor.loadFactoryPreset (name);
        presets.push_back (presetOf (name, processor));
    }

    const auto result = Lv2BundleFinisher::finishBundle (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]), presets);

    if (result.failed())
    {
        std::cerr << "finish-lv2-bundle: " << result.getErrorMessage() << std::endl;
        return 1;
    }

    return 0;
}
