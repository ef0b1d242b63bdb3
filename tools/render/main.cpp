// tarvel-render: loads the Tarvel VST3 (or LV2) the way a DAW does and renders audio through it.

#include "AudioInput.h"
#include "HostedPlugin.h"
#include "InterruptSignals.h"
#include "PresetCatalogue.h"
#include "processor/ParameterIds.h"
#include "RenderOptions.h"
#include "RenderSession.h"

#include <iostream>

namespace
{
    int fail (const juce::String& message)
    {
        std::cerr << "tarvel-render: error: " << message << std::endl;
        return 1;
    }

    juce::String validParameterIds()
    {
        juce::StringArray ids;
        for (const auto* id : ParameterIds::all)
            ids.add (id);
        return ids.joinIntoString (", ");
    }

    /** A text progress bar on stderr, for renders long enough to wait for. */
    class ProgressBar
    {
    public:
        void update (double fraction)
        {
            constexpr int width = 40;
            const auto filled = juce::jlimit (0, width, static_cast<int> (fraction * width));
            if (filled == shown)
                return;

            shown = filled;
            std::cerr << "\r[" << std::string (static_cast<size_t> (filled), '#')
                      << std::string (static_cast<size_t> (width - filled), ' ') << "] "
                      << juce::roundToInt (fraction * 100.0) << "%" << std::flush;

            if (filled == width)
                std::cerr << std::endl;
        }

    private:
        int shown = -1;
    };

    constexpr double progressBarMinimumSeconds = 20.0;
    constexpr double demoSampleRate = 48000.0;

    /** Installed from the package, the renderer uses the VST3 installed with it under the same
        prefix; run from a build folder, the one that build made. */
    juce::File defaultPluginBundle()
    {
        const auto prefix = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getParentDirectory();
        const auto installed = prefix.getChildFile ("lib/vst3/Tarvel.vst3");
        return installed.isDirectory() ? installed : juce::File (TARVEL_DEFAULT_BUNDLE);
    }

    juce::String describeFormat (double sampleRate, int numChannels, SampleFormat format, const juce::String& type)
    {
        return juce::String (sampleRate) + " Hz, " + juce::String (numChannels) + " ch, " + format.describe() + " " + type;
    }

    int run (const juce::StringArray& args)
    {
        const juce::ScopedJuceInitialiser_GUI juceInitialiser;

        RenderOptions options;
        juce::String error;
        if (! RenderOptions::parse (args, defaultPluginBundle(), options, error))
            return fail (error);

        if (options.showHelp)
        {
            std::cout << RenderOptions::usage();
            return 0;
        }

        const PresetCatalogue presets { PluginStorage (ProductConfig()) };

        if (options.listPresets)
        {
            std::cout << presets.describe();
            return 0;
        }

        PresetCatalogue::ParameterValues presetValues;
        if (options.preset.isNotEmpty() && ! presets.findValues (options.preset, presetValues, error))
            return fail (error);

        // The input decides the sample rate and channel count the plug-in is loaded with.
        std::unique_ptr<AudioInput> input;
        std::unique_ptr<juce::PositionableAudioSource> source;
        juce::AudioBuffer<float> demo;
        double sampleRate = demoSampleRate;
        int numChannels = 2;
        SampleFormat inputFormat;
        juce::String inputDescription ("demo signal");

        if (options.input != juce::File())
        {
            input = AudioInput::open (options.input, error);
            if (input == nullptr)
                return fail (error);

            auto& reader = input->getReader();
            sampleRate = reader.sampleRate;
            numChannels = static_cast<int> (reader.numChannels);
            inputFormat = input->getSampleFormat();
            inputDescription = options.input.getFullPathName() + " ("
                             + describeFormat (sampleRate, numChannels, inputFormat, input->getTypeName()) + ")";
            source = std::make_unique<juce::AudioFormatReaderSource> (&reader, false);
        }
        else
        {
            demo = RenderSession::makeDemoSignal (demoSampleRate);
            source = std::make_unique<juce::MemoryAudioSource> (demo, false);
        }

        SampleFormat outputFormat;
        if (! SampleFormat::chooseForOutput (options.output, options.bits, inputFormat, outputFormat, error))
            return fail (error);

        auto plugin = HostedPlugin::load (options.plugin, sampleRate, options.blockSize, error);
        if (plugin == nullptr)
            return fail (error);

        if (! plugin->setChannelCount (numChannels))
            return fail ("the plug-in refused a " + juce::String (numChannels) + "-channel layout");

        // The preset first, so that --set can change what it sets.
        for (const auto& [id, value] : presetValues)
            if (const auto problem = plugin->setPlainValue (id, value); problem.isNotEmpty())
                return fail (problem);

        for (const auto& [id, value] : options.settings)
        {
            if (plugin->findParameter (id) == nullptr)
                return fail ("unknown parameter ID '" + id + "' (valid: " + validParameterIds() + ")");

            const auto problem = plugin->setPlainValue (id, value);
            if (problem.isNotEmpty())
                return fail (problem);
        }

        const auto& description = plugin->getDescription();
        std::cout << "Plug-in:     " << description.name << " " << description.version << " by "
                  << description.manufacturerName << " (" << description.category << ")\n"
                  << "Bundle:      " << options.plugin.getFullPathName() << "\n"
                  << "Input:       " << inputDescription
                  << "\nOutput:      " << options.output.getFullPathName()
                  << "\nPreset:      " << (options.preset.isNotEmpty() ? options.preset : juce::String ("none"))
                  << "\nBlocks:      " << options.blockSize << " samples\nParameters:\n";

        for (const auto* id : ParameterIds::all)
            if (auto* parameter = plugin->findParameter (id))
                std::cout << "  " << juce::String (id).paddedRight (' ', 16) << parameter->getCurrentValueAsText() << "\n";

        ProgressBar bar;
        const auto totalSeconds = static_cast<double> (source->getTotalLength()) / sampleRate;
        const auto progress = [&bar, totalSeconds] (double fraction) {
            if (totalSeconds >= progressBarMinimumSeconds)
                bar.update (fraction);
        };

        RenderSession::Job job;
        job.source = source.get();
        job.numChannels = numChannels;
        job.sampleRate = sampleRate;
        job.blockSize = options.blockSize;
        job.output = options.output;
        job.format = outputFormat;
        job.progress = progress;
        job.stopRequested = InterruptSignals::pending;

        const auto result = RenderSession::render (plugin->getInstance(), job);
        if (result.stoppedBySignal != 0)
            return 128 + result.stoppedBySignal;

        if (result.error.isNotEmpty())
            return fail (result.error);

        const auto count = static_cast<int> (juce::jmin<juce::int64> (result.numSamples, std::numeric_limits<int>::max()));
        std::cout << "Rendered:    " << result.numSamples << " samples ("
                  << juce::String (static_cast<double> (result.numSamples) / sampleRate, 2) << " s)\n"
                  << "Written:     " << describeFormat (sampleRate, numChannels, outputFormat, SampleFormat::typeName (options.output)) << "\n"
                  << "RMS left:    " << juce::String (OutputMeter::levelDb (result.sums.leftSquares, count), 2) << " dBFS\n"
                  << "RMS right:   " << juce::String (OutputMeter::levelDb (result.sums.rightSquares, count), 2) << " dBFS\n"
                  << "Correlation: " << juce::String (OutputMeter::blockCorrelation (result.sums), 3) << std::endl;

        if (result.numClippedSamples > 0)
            std::cerr << "tarvel-render: warning: " << result.numClippedSamples << " samples clipped at full scale in the "
                      << outputFormat.describe() << " output; use --bits 32f (WAV) or a lower Output" << std::endl;

        return 0;
    }
}

int main (int argc, char* argv[])
{
    InterruptSignals::install();

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    const auto status = run (args);

    if (const auto signal = InterruptSignals::pending(); signal != 0)
        InterruptSignals::endProcessBy (signal);

    return status;
}
