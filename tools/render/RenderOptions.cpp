/*
 * Parses tarvel-render's command line into RenderOptions and builds its help text. parse walks the
 * arguments once, taking a value for each option that needs one. It then resolves input and output
 * against the working directory and checks the output before any audio is touched: it must be a
 * file, not a folder, with a .wav, .aif, .aiff or .flac extension, not read-only, and not the
 * input itself. Every failure returns false with a one-line reason.
 */
#include "RenderOptions.h"

#include "FileIdentity.h"

// Chosen when compiling: the Windows text names environment variables, the other text names the
// home and system folders.
juce::String RenderOptions::defaultPluginPlaces()
{
#if JUCE_WINDOWS
    return "in %LOCALAPPDATA%\\Programs\\Common\\VST3 or in %COMMONPROGRAMFILES%\\VST3";
#else
    return "in ~/.vst3 or in /usr/lib/vst3";
#endif
}

juce::String RenderOptions::usage()
{
    const juce::String beforePluginPlaces =
        "usage: tarvel-render [--plugin BUNDLE] [--preset NAME] [--set ID=VALUE]... [--block-size N]\n"
        "                     [--bits 16|24|32f] [INPUT] [-o OUTPUT]\n"
        "       tarvel-render --list-presets\n"
        "\n"
        "Streams INPUT (WAV, AIFF or FLAC) through the Tarvel plug-in, VST3, LV2 or CLAP, and writes OUTPUT.\n"
        "Without INPUT a short stereo demo signal is rendered.\n"
        "\n"
        "  --plugin BUNDLE   the Tarvel.vst3, Tarvel.lv2 or Tarvel.clap to load (default: the VST3\n"
        "                    its build made, or the first Tarvel.vst3 beside this program,\n"
        "                    ";
    const juce::String afterPluginPlaces =
        ")\n"
        "  --preset NAME     apply a factory preset, or else the user preset of that name;\n"
        "                    like the plug-in, it keeps power and output as they are\n"
        "  --set ID=VALUE    set a parameter before rendering, as its readout shows it or as a\n"
        "                    plain number: width=150%, output=-3dB, monoBassFreq=90Hz, balance=L30,\n"
        "                    monoBassEnabled=on (applied after --preset)\n"
        "  --block-size N    samples per processing block (default 512)\n"
        "  -o, --output FILE output file; its extension picks WAV, AIFF or FLAC\n"
        "                    (default: tarvel-demo.wav, or INPUT-tarvel.wav beside INPUT)\n"
        "  --bits 16|24|32f  the output's samples: 16- or 24-bit, or 32-bit float (WAV only);\n"
        "                    by default the input's, as far as the output type holds them\n"
        "                    (AIFF and FLAC at most 24-bit; the demo signal is float)\n"
        "  --list-presets    list the factory and user presets and exit\n"
        "  -h, --help        show this text\n";

    // The places are spliced in after "beside this program," so that the closing parenthesis at
    // the start of the second part follows them.
    return beforePluginPlaces + defaultPluginPlaces() + afterPluginPlaces;
}

bool RenderOptions::parse (const juce::StringArray& args, const juce::File& defaultPlugin,
                           RenderOptions& result, juce::String& error)
{
    // Reset so that a RenderOptions reused across calls keeps nothing from before; the default
    // plug-in stands until --plugin replaces it.
    result = {};
    result.plugin = defaultPlugin;

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    juce::String inputPath, outputPath;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];

        // Captures i by reference, so taking a value also makes the loop skip it. An option given
        // last with nothing after it fails: "--preset" alone gives "option --preset needs a
        // value".
        const auto takeValue = [&] (juce::String& value) {
            if (i + 1 >= args.size())
            {
                error = "option " + arg + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };

        juce::String value;

        if (arg == "-h" || arg == "--help")
        {
            result.showHelp = true;
        }
        else if (arg == "--plugin")
        {
            if (! takeValue (value))
                return false;
            // getChildFile resolves a relative path against the working directory and keeps an
            // absolute one as given.
            result.plugin = cwd.getChildFile (value);
        }
        else if (arg == "--list-presets")
        {
            result.listPresets = true;
        }
        else if (arg == "--preset")
        {
            if (! takeValue (value))
                return false;
            // An empty argument such as --preset "" is refused here rather than looked up as a
            // preset name.
            if (value.isEmpty())
            {
                error = "--preset takes a preset name (see --list-presets)";
                return false;
            }
            result.preset = value;
        }
        else if (arg == "--set")
        {
            if (! takeValue (value))
                return false;
            // Only the first '=' splits, so "a=b=c" sets ID "a" to "b=c". The ID must not be blank
            // after trimming, but the value may be. Repeated --set options are kept in the order
            // given.
            if (! value.contains ("=") || value.upToFirstOccurrenceOf ("=", false, false).trim().isEmpty())
            {
                error = "--set takes ID=VALUE, not '" + value + "'";
                return false;
            }
            result.settings.emplace_back (value.upToFirstOccurrenceOf ("=", false, false).trim(),
                                          value.fromFirstOccurrenceOf ("=", false, false).trim());
        }
        else if (arg == "--block-size")
        {
            if (! takeValue (value))
                return false;
            // Digits only rules out signs and fractions. getLargeIntValue keeps a long digit
            // string from wrapping an int before the range check, so getIntValue below only ever
            // sees 1 to 65536. Both "0" and "99999999999" fail.
            if (! value.containsOnly ("0123456789") || value.isEmpty() || value.getLargeIntValue() < 1
                || value.getLargeIntValue() > 65536)
            {
                error = "--block-size takes a whole number from 1 to 65536, not '" + value + "'";
                return false;
            }
            result.blockSize = value.getIntValue();
        }
        else if (arg == "--bits")
        {
            if (! takeValue (value))
                return false;
            // Only "16", "24" and "32f" are accepted, so a plain "32" is refused.
            result.bits = SampleFormat::fromOption (value);
            if (! result.bits.has_value())
            {
                error = "--bits takes 16, 24 or 32f, not '" + value + "'";
                return false;
            }
        }
        else if (arg == "-o" || arg == "--output")
        {
            // The path is kept as typed, so that error messages can quote it.
            if (! takeValue (outputPath))
                return false;
        }
        else if (arg.startsWith ("-") && arg != "-")
        {
            error = "unknown option " + arg + " (see --help)";
            return false;
        }
        else if (inputPath.isEmpty())
        {
            inputPath = arg;
        }
        else
        {
            error = "more than one input file given ('" + inputPath + "' and '" + arg + "')";
            return false;
        }
    }

    if (inputPath.isNotEmpty())
        result.input = cwd.getChildFile (inputPath);

    // Without -o the output is always a WAV: input song.flac gives song-tarvel.wav beside it, and
    // no input gives tarvel-demo.wav in the working directory.
    if (outputPath.isNotEmpty())
        result.output = cwd.getChildFile (outputPath);
    else if (inputPath.isNotEmpty())
        result.output = result.input.getSiblingFile (result.input.getFileNameWithoutExtension() + "-tarvel.wav");
    else
        result.output = cwd.getChildFile ("tarvel-demo.wav");

    // Messages quote the path as the user typed it with -o, else the full derived path.
    const auto outputName = "'" + (outputPath.isNotEmpty() ? outputPath : result.output.getFullPathName()) + "'";

    if (result.output.isDirectory())
    {
        error = outputName + " is a folder: name a file inside it, e.g. " + result.output.getChildFile ("out.wav").getFullPathName();
        return false;
    }

    if (result.output.getFileExtension().isEmpty())
    {
        error = outputName + " has no file extension: use .wav, .aiff or .flac";
        return false;
    }

    // hasFileExtension takes a semicolon-separated list, so .aif and .aiff both pass.
    if (! result.output.hasFileExtension ("wav;aif;aiff;flac"))
    {
        error = "cannot write '" + result.output.getFileExtension() + "' files: use .wav, .aiff or .flac";
        return false;
    }

    if (FileIdentity::isReadOnly (result.output))
    {
        error = "the output file is read-only: " + result.output.getFullPathName();
        return false;
    }

    // Only checked when an input was given, since the demo signal has no file to clash with. When
    // the paths differ and still name one file, the message adds that a link joins them.
    if (result.input != juce::File() && isSameFile (result.input, result.output))
    {
        error = "the output file is the input file " + result.input.getFullPathName()
              + (result.input == result.output ? juce::String() : " (through a link)");
        return false;
    }

    return true;
}

// Equal paths settle it without touching the disk. Otherwise the FileIdentity values of both are
// compared, and if a has none the answer is false even when b has none either.
bool RenderOptions::isSameFile (const juce::File& a, const juce::File& b)
{
    if (a == b)
        return true;

    const auto first = FileIdentity::of (a);
    return first.has_value() && first == FileIdentity::of (b);
}
