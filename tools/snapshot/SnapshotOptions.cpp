/*
 * Turns tarvel-snapshot's command-line words into a SnapshotOptions. parse walks them with
 * ArgumentReader, treating -h/--help and --panel-only as flags and every other word as an option
 * that takes the next word as its value. Each value goes through a small parser for a size, a
 * parameter value or meter readings, and the first bad one stops parsing with a one-line error.
 * After the walk, help skips the final checks; otherwise --menu together with --panel-only is
 * refused, as is a missing or non-.png output.
 */
#include "SnapshotOptions.h"

#include "processor/ParameterIds.h"

namespace
{
    // An ID counts as valid only if Parameters::find knows its UTF-8 text.
    bool isParameterId (const juce::String& id) { return Parameters::find (id.toRawUTF8()) != nullptr; }

    // Checks characters, not number syntax: "-12" and "0.6" pass, while "", "abc" and "+" (which
    // has no digit) fail.
    bool isNumber (const juce::String& text)
    {
        const auto trimmed = text.trim();
        return trimmed.isNotEmpty() && trimmed.containsOnly ("0123456789.-+e")
               && trimmed.containsAnyOf ("0123456789");
    }

    /** "on"/"off" for switches, otherwise a plain number. */
    std::optional<float> parseValue (const juce::String& text)
    {
        // Case-insensitive after trimming, so " ON " and "True" give 1 and "Off" gives 0. For
        // example, "150" gives 150.0f and "high" gives nullopt.
        const auto lower = text.trim().toLowerCase();
        if (lower == "on" || lower == "true")
            return 1.0f;
        if (lower == "off" || lower == "false")
            return 0.0f;
        if (isNumber (lower))
            return lower.getFloatValue();
        return std::nullopt;
    }

    std::optional<std::pair<int, int>> parseSize (const juce::String& text)
    {
        // Splits at the first x, ignoring case, so "800x600" and "800X600" both give 800 and 600.
        // Without an x the height is empty and the text is rejected. Digits only means signs are
        // refused, and each side must lie in 1..8192.
        const auto w = text.upToFirstOccurrenceOf ("x", false, true);
        const auto h = text.fromFirstOccurrenceOf ("x", false, true);
        if (! w.containsOnly ("0123456789") || ! h.containsOnly ("0123456789") || w.isEmpty() || h.isEmpty())
            return std::nullopt;

        const auto width = w.getIntValue();
        const auto height = h.getIntValue();
        if (width < 1 || height < 1 || width > 8192 || height > 8192)
            return std::nullopt;
        return std::make_pair (width, height);
    }

    std::optional<MeterReadings> parseMeters (const juce::String& text)
    {
        // Exactly three comma-separated numbers: "-12,-9.5,0.6" gives left -12, right -9.5 and
        // correlation 0.6. Two or four parts are rejected.
        const auto parts = juce::StringArray::fromTokens (text, ",", {});
        if (parts.size() != 3)
            return std::nullopt;

        for (const auto& part : parts)
            if (! isNumber (part))
                return std::nullopt;

        return MeterReadings { parts[0].getFloatValue(), parts[1].getFloatValue(), parts[2].getFloatValue() };
    }

    /** Walks the arguments, handing out option values one at a time. */
    class ArgumentReader
    {
    public:
        explicit ArgumentReader (const juce::StringArray& arguments) : args (arguments) {}

        bool atEnd() const { return index >= args.size(); }
        // Does no bounds check of its own; callers test atEnd first.
        juce::String next() { return args[index++]; }

        // Takes the next word whatever it is, so "--size --panel-only" treats "--panel-only" as
        // the size and fails there.
        std::optional<juce::String> valueFor (const juce::String& option, juce::String& error)
        {
            if (atEnd())
            {
                error = "option " + option + " needs a value";
                return std::nullopt;
            }
            return next();
        }

    private:
        // Holds a reference, so the reader must not outlive the array passed in.
        const juce::StringArray& args;
        int index = 0;
    };
}

// The default size quoted here matches SnapshotOptions' member initialisers.
juce::String SnapshotOptions::usage()
{
    return "usage: tarvel-snapshot [--size WxH] [--set ID=VALUE]... [--meters L,R,C] [--save-preset NAME]...\n"
           "                       [--preset NAME] [--menu presets|settings] [--panel-only] -o FILE.png\n"
           "\n"
           "Paints the Tarvel editor, in a given state, into a PNG file. Needs no display,\n"
           "except to picture an open menu.\n"
           "\n"
           "  --size WxH        editor size in pixels (default 914x749)\n"
           "  --set ID=VALUE    set a parameter to a plain value first, e.g. width=150,\n"
           "                    power=off, monoBassEnabled=on\n"
           "  --meters L,R,C    show these meter readings: left and right level in dBFS and\n"
           "                    the correlation, e.g. -12,-9.5,0.6 (default: silence)\n"
           "  --save-preset NAME  save the state as a user preset, in the preset folder\n"
           "                    below HOME (point HOME elsewhere to keep yours apart)\n"
           "  --preset NAME     load a factory preset, or else the user preset of that name\n"
           "  --menu presets|settings  picture the editor with that menu open; needs a\n"
           "                    display, e.g. xvfb-run -a -s \"-screen 0 1920x1080x24\"\n"
           "  --panel-only      picture the main panel without the rest of the editor\n"
           "  -o, --output FILE the PNG file to write\n"
           "  -h, --help        show this text\n";
}

bool SnapshotOptions::parse (const juce::StringArray& args, SnapshotOptions& result, juce::String& error)
{
    // Resets to defaults so a reused object keeps nothing from an earlier parse.
    result = {};
    ArgumentReader reader (args);

    while (! reader.atEnd())
    {
        const auto option = reader.next();

        if (option == "-h" || option == "--help")
        {
            result.showHelp = true;
            continue;
        }

        if (option == "--panel-only")
        {
            result.panelOnly = true;
            continue;
        }

        // Every non-flag word claims a value before it is recognised, so an unknown option given
        // last reports "needs a value" rather than "unknown option".
        const auto value = reader.valueFor (option, error);
        if (! value.has_value())
            return false;

        if (option == "--size")
        {
            const auto size = parseSize (*value);
            if (! size.has_value())
            {
                error = "--size takes WIDTHxHEIGHT in pixels, each 1 to 8192, not '" + *value + "'";
                return false;
            }
            std::tie (result.width, result.height) = *size;
        }
        else if (option == "--set")
        {
            // Splits at the first "=": "width=150" gives ID "width" and value 150. The three
            // checks share one error message.
            const auto id = value->upToFirstOccurrenceOf ("=", false, false).trim();
            const auto number = parseValue (value->fromFirstOccurrenceOf ("=", false, false));
            if (! value->contains ("=") || ! isParameterId (id) || ! number.has_value())
            {
                error = "--set takes ID=VALUE with a parameter ID and a number, on or off, not '" + *value + "'";
                return false;
            }
            // Appended in order and repeats are kept, so a later --set for the same ID follows the
            // earlier one.
            result.settings.emplace_back (id, *number);
        }
        else if (option == "--meters")
        {
            result.meters = parseMeters (*value);
            if (! result.meters.has_value())
            {
                error = "--meters takes LEFT_DB,RIGHT_DB,CORRELATION, not '" + *value + "'";
                return false;
            }
        }
        else if (option == "--save-preset")
        {
            // Each --save-preset adds a name, and duplicates are kept.
            result.presetsToSave.add (*value);
        }
        else if (option == "--preset")
        {
            // A repeated --preset, --size, --menu or --output replaces the earlier value, so the
            // last one wins.
            result.presetToLoad = *value;
        }
        else if (option == "--menu")
        {
            if (*value != "presets" && *value != "settings")
            {
                error = "--menu takes presets or settings, not '" + *value + "'";
                return false;
            }
            result.openMenu = *value;
        }
        else if (option == "-o" || option == "--output")
        {
            // Relative names are resolved against the working directory at parse time.
            result.output = juce::File::getCurrentWorkingDirectory().getChildFile (*value);
        }
        else
        {
            error = "unknown option " + option + " (see --help)";
            return false;
        }
    }

    // Help skips the checks below, so -h works without -o.
    if (result.showHelp)
        return true;

    if (result.panelOnly && result.openMenu.isNotEmpty())
    {
        error = "--menu pictures the whole editor, not --panel-only";
        return false;
    }

    if (result.output == juce::File() || ! result.output.hasFileExtension ("png"))
    {
        error = "name a .png output file with -o";
        return false;
    }

    return true;
}
