// tarvel-render: loads the Tarvel VST3 (or LV2, or CLAP) the way a DAW does and renders audio through it.

#include "AudioInput.h"
#include "HostedPlugin.h"
#include "InterruptSignals.h"
#include "PresetCatalogue.h"
#include "processor/ParameterIds.h"
#include "RenderOptions.h"
#include "RenderSession.h"

#include <iostream>
#include <unistd.h>

#if JUCE_WINDOWS
#include <windows.h>
#include <shellapi.h>
#endif

namespace
{
    /** A text progress bar on stderr, for renders long enough to wait for, shown only when
        stderr is a terminal. */
    class ProgressBar
    {
    public:
        // Maps the fraction to 0..40 cells and redraws only when that count changes. For example,
        // 0.50 and 0.51 both give 20 cells, so the second call writes nothing. The leading "\r"
        // redraws over the same terminal line.
        void update (double fraction)
        {
            constexpr int width = 40;
            // The clamp keeps fractions below 0 or above 1 within 0..40 cells. Truncation means
            // the bar is full only when the fraction reaches 1.0.
            const auto filled = juce::jlimit (0, width, static_cast<int> (fraction * width));
            if (filled == shown)
                return;

            shown = filled;
            std::cerr << "\r[" << std::string (static_cast<size_t> (filled), '#')
                      << std::string (static_cast<size_t> (width - filled), ' ') << "] "
                      << juce::roundToInt (fraction * 100.0) << "%" << std::flush;
            // A full bar ends its own line here, so a later endLine writes nothing extra.
            lineOpen = filled < width;

            if (! lineOpen)
                std::cerr << std::endl;
        }

        /** Ends a bar left unfinished, so that what follows starts a line of its own. */
        void endLine()
        {
            if (lineOpen)
                std::cerr << std::endl;
            lineOpen = false;
        }

    private:
        // Starting at -1 makes the first update draw even at zero cells.
        int shown = -1;
        bool lineOpen = false;
    };

    // One bar is shared by the progress callback, fail and the signal exit in run, so each of them
    // can close a half-drawn line.
    ProgressBar progressBar;

    int fail (const juce::String& message)
    {
        // Closes any unfinished bar first, so the error starts on its own line instead of after
        // the "\r[...]" text.
        progressBar.endLine();
        std::cerr << "tarvel-render: error: " << message << std::endl;
        return 1;
    }

    // Builds the list printed when --set names an ID the plug-in does not have, taken from every
    // entry in Parameters::all.
    juce::String validParameterIds()
    {
        juce::StringArray ids;
        for (const auto* spec : Parameters::all)
            ids.add (spec->id);
        return ids.joinIntoString (", ");
    }

    // Inputs shorter than this many seconds get no progress bar.
    constexpr double progressBarMinimumSeconds = 20.0;
    // Used both to build the demo signal and as the load rate when no input file is given.
    constexpr double demoSampleRate = 48000.0;

    struct BundleChoice
    {
        juce::File bundle;
        juce::String where;   // how it was found, for the report
    };

    /** The VST3 to use without --plugin. Run from its build folder, the renderer uses the
        bundle that build made; installed or copied anywhere, the first Tarvel.vst3 beside it,
        then in the system's VST3 folders (RenderOptions::defaultPluginPlaces names them). */
    BundleChoice findDefaultBundle()
    {
        const auto folder = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
        const juce::String name ("Tarvel.vst3");

#if JUCE_WINDOWS
        // Falls back to "Common Files" in the applications folder when COMMONPROGRAMFILES is
        // unset.
        const auto commonFiles = juce::SystemStats::getEnvironmentVariable (
            "COMMONPROGRAMFILES",
            juce::File::getSpecialLocation (juce::File::globalApplicationsDirectory).getChildFile ("Common Files").getFullPathName());
        // Array order is search order. The "made by this build" entry is an empty File unless the
        // program runs from TARVEL_BUILD_TOOLS_DIR, so it is skipped everywhere else.
        const BundleChoice candidates[] {
            { folder.getChildFile (name), "beside this program" },
            { folder == juce::File (TARVEL_BUILD_TOOLS_DIR) ? juce::File (TARVEL_BUILD_BUNDLE) : juce::File(),
              "made by this build" },
            { juce::File::getSpecialLocation (juce::File::windowsLocalAppData).getChildFile ("Programs\\Common\\VST3").getChildFile (name),
              "from %LOCALAPPDATA%\\Programs\\Common\\VST3" },
            { juce::File (commonFiles).getChildFile ("VST3").getChildFile (name), "from %COMMONPROGRAMFILES%\\VST3" },
        };
#else
        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        // Same rule as above: the first existing directory wins, and the build's own bundle counts
        // only when running from the build's tools folder.
        const BundleChoice candidates[] {
            { folder.getChildFile (name), "beside this program" },
            { folder.getSiblingFile ("lib/vst3").getChildFile (name), "installed with this program" },
            { folder == juce::File (TARVEL_BUILD_TOOLS_DIR) ? juce::File (TARVEL_BUILD_BUNDLE) : juce::File(),
              "made by this build" },
            { home.getChildFile (".vst3").getChildFile (name), "from ~/.vst3" },
            { juce::File ("/usr/lib/vst3").getChildFile (name), "from /usr/lib/vst3" },
        };
#endif

        // Empty entries are passed over, and a bundle must be a directory, so a plain file named
        // Tarvel.vst3 is not chosen.
        for (const auto& candidate : candidates)
            if (candidate.bundle != juce::File() && candidate.bundle.isDirectory())
                return candidate;

        // Nothing found gives an empty File. run reports that only when --plugin also named
        // nothing.
        return {};
    }

    /** JUCE's LV2 host leaves the version out; the bundle's description has it as the
        release's revision, as JUCE's LV2 wrapper writes it. */
    juce::String lv2Version (const juce::File& bundle)
    {
        // Takes the text between the first pair of double quotes after "doap:revision" in dsp.ttl.
        // A missing file or key yields an empty string.
        return bundle.getChildFile ("dsp.ttl").loadFileAsString()
                   .fromFirstOccurrenceOf ("doap:revision", false, false)
                   .fromFirstOccurrenceOf ("\"", false, false)
                   .upToFirstOccurrenceOf ("\"", false, false);
    }

    juce::String describeFormat (double sampleRate, int numChannels, SampleFormat format, const juce::String& type)
    {
        return juce::String (sampleRate) + " Hz, " + juce::String (numChannels) + " ch, " + format.describe() + " " + type;
    }

    /** The arguments as typed. Windows hands main() its arguments in the ANSI code page, which
        cannot hold every file name, so there they come from the wide command line; what the tool
        prints is UTF-8, and the console is told so. */
    juce::StringArray commandLineArguments (int argc, char* argv[])
    {
        juce::StringArray args;

#if JUCE_WINDOWS
        juce::ignoreUnused (argc, argv);
        // Sets the console to UTF-8 so the UTF-8 text this tool prints shows correctly there.
        SetConsoleOutputCP (CP_UTF8);

        int count = 0;
        // Entry 0 is the program itself and is skipped, as argv[0] is below. If the call fails, no
        // arguments are returned. The array is released with LocalFree once it has been copied.
        if (auto** wide = CommandLineToArgvW (GetCommandLineW(), &count))
        {
            for (int i = 1; i < count; ++i)
                args.add (juce::String (wide[i]));

            LocalFree (wide);
        }
#else
        for (int i = 1; i < argc; ++i)
            args.add (juce::String::fromUTF8 (argv[i]));
#endif

        return args;
    }

    int run (const juce::StringArray& args)
    {
        // Holds JUCE's GUI initialisation for the whole run, and it is undone on every return path
        // below.
        const juce::ScopedJuceInitialiser_GUI juceInitialiser;

        // Looked up before parsing so it can serve as the default --plugin, and later to say how
        // the bundle was found.
        const auto defaultBundle = findDefaultBundle();
        RenderOptions options;
        juce::String error;
        if (! RenderOptions::parse (args, defaultBundle.bundle, options, error))
            return fail (error);

        // Help and the preset list return before any bundle check, input or plug-in load, so they
        // work when no bundle exists.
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

        // A missing bundle is an error only once a render is actually requested.
        if (options.plugin == juce::File())
            return fail ("no Tarvel.vst3 beside this program, " + RenderOptions::defaultPluginPlaces() + ": name one with --plugin");

        PresetCatalogue::ParameterValues presetValues;
        // The preset name is resolved before any file is opened, so an unknown name fails early.
        if (options.preset.isNotEmpty() && ! presets.findValues (options.preset, presetValues, error))
            return fail (error);

        // The input decides the sample rate and channel count the plug-in is loaded with.
        std::unique_ptr<AudioInput> input;
        std::unique_ptr<juce::PositionableAudioSource> source;
        juce::AudioBuffer<float> demo;
        // The demo defaults are 48 kHz stereo. inputFormat stays default-constructed for the demo,
        // and chooseForOutput receives it as is.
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
            // The source does not own the reader. input is declared before source, so source is
            // destroyed first and never outlives the reader it borrows.
            source = std::make_unique<juce::AudioFormatReaderSource> (&reader, false);
        }
        else
        {
            demo = RenderSession::makeDemoSignal (demoSampleRate);
            source = std::make_unique<juce::MemoryAudioSource> (demo, false);
        }

        SampleFormat outputFormat;
        // The output format comes from the output file, --bits and the input format, and is
        // checked before the plug-in is loaded.
        if (! SampleFormat::chooseForOutput (options.output, options.bits, inputFormat, outputFormat, error))
            return fail (error);

        // The plug-in is loaded at the input's sample rate, so the rendered audio keeps that rate.
        auto plugin = HostedPlugin::load (options.plugin, sampleRate, options.blockSize, error);
        if (plugin == nullptr)
            return fail (error);

        if (! plugin->setChannelCount (numChannels))
            return fail ("the plug-in refused a " + juce::String (numChannels) + "-channel layout");

        // The preset first, so that --set can change what it sets.
        for (const auto& [id, value] : presetValues)
            if (const auto problem = plugin->setPlainValue (id, value); problem.isNotEmpty())
                return fail (problem);

        // --set runs after the preset so it overrides it. Each ID is checked first to give the
        // list of valid IDs; setPlainValue may still reject the value itself.
        for (const auto& [id, value] : options.settings)
        {
            if (plugin->findParameter (id) == nullptr)
                return fail ("unknown parameter ID '" + id + "' (valid: " + validParameterIds() + ")");

            const auto problem = plugin->setPlainValue (id, value);
            if (problem.isNotEmpty())
                return fail (problem);
        }

        const auto& description = plugin->getDescription();
        // When the host reports no version, as the LV2 comment above notes, it is read from the
        // bundle's dsp.ttl instead.
        const auto version = description.version.isNotEmpty() ? description.version : lv2Version (options.plugin);
        // The discovery note is shown only when the bundle in use is the default one. Any other
        // bundle came from --plugin.
        const auto bundleSource = options.plugin == defaultBundle.bundle ? defaultBundle.where : juce::String ("given with --plugin");

        std::cout << "Plug-in:     " << description.name << " " << version << " by "
                  << description.manufacturerName << " (" << description.category << ", " << description.pluginFormatName << ")\n"
                  << "Bundle:      " << options.plugin.getFullPathName() << " (" << bundleSource << ")\n"
                  << "Input:       " << inputDescription
                  << "\nOutput:      " << options.output.getFullPathName()
                  << "\nPreset:      " << (options.preset.isNotEmpty() ? options.preset : juce::String ("none"))
                  << "\nBlocks:      " << options.blockSize << " samples\nParameters:\n";

        // Lists only the IDs the loaded plug-in exposes, each padded to 16 columns, showing values
        // after the preset and --set.
        for (const auto* spec : Parameters::all)
            if (auto* parameter = plugin->findParameter (spec->id))
                std::cout << "  " << juce::String (spec->id).paddedRight (' ', 16) << parameter->getCurrentValueAsText() << "\n";

        // Flushes stdout so the report appears before the progress bar starts writing to stderr.
        std::cout << std::flush;

        // For example, 1,440,000 samples at 48000 Hz is 30 s. That is at least 20, so the bar
        // shows if stderr is a terminal.
        const auto totalSeconds = static_cast<double> (source->getTotalLength()) / sampleRate;
        const auto showProgress = totalSeconds >= progressBarMinimumSeconds && ::isatty (STDERR_FILENO) == 1;

        RenderSession::Job job;
        job.source = source.get();
        job.numChannels = numChannels;
        job.sampleRate = sampleRate;
        job.blockSize = options.blockSize;
        job.output = options.output;
        job.format = outputFormat;
        // The render polls this to stop early once a signal has arrived.
        job.stopRequested = InterruptSignals::pending;
        if (showProgress)
            job.progress = [] (double fraction) { progressBar.update (fraction); };

        const auto result = RenderSession::render (plugin->getInstance(), job);
        // Follows the shell convention for death by signal: 128 plus its number, so SIGINT (2)
        // gives 130.
        if (result.stoppedBySignal != 0)
        {
            progressBar.endLine();
            return 128 + result.stoppedBySignal;
        }

        if (result.error.isNotEmpty())
            return fail (result.error);

        // Clamped to int because levelDb takes an int count. Longer renders are measured over at
        // most INT_MAX samples.
        const auto count = static_cast<int> (juce::jmin<juce::int64> (result.numSamples, std::numeric_limits<int>::max()));
        std::cout << "Rendered:    " << result.numSamples << " samples ("
                  << juce::String (static_cast<double> (result.numSamples) / sampleRate, 2) << " s)\n"
                  << "Written:     " << describeFormat (sampleRate, numChannels, outputFormat, SampleFormat::typeName (options.output)) << "\n"
                  << "RMS left:    " << juce::String (OutputMeter::levelDb (result.sums.leftSquares, count), 2) << " dBFS\n"
                  << "RMS right:   " << juce::String (OutputMeter::levelDb (result.sums.rightSquares, count), 2) << " dBFS\n"
                  << "Correlation: " << juce::String (OutputMeter::blockCorrelation (result.sums), 3) << std::endl;

        // Clipping is only a warning: the file is written and the exit status stays 0.
        if (result.numClippedSamples > 0)
            std::cerr << "tarvel-render: warning: " << result.numClippedSamples << " samples clipped at full scale in the "
                      << outputFormat.describe() << " output; use --bits 32f (WAV) or a lower Output" << std::endl;

        return 0;
    }
}

int main (int argc, char* argv[])
{
    // Handlers are installed before run, so both the render's stopRequested and the check below
    // can see a signal.
    InterruptSignals::install();

    const auto status = run (commandLineArguments (argc, argv));

    // Checked after run has returned and its objects are destroyed. A pending signal then ends the
    // process through endProcessBy instead of returning status.
    if (const auto signal = InterruptSignals::pending(); signal != 0)
        InterruptSignals::endProcessBy (signal);

    return status;
}
