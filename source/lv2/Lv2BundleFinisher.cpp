/*
 * Rewrites the Turtle text of an LV2 bundle in place. finishBundle runs each of dsp.ttl and
 * manifest.ttl through finishFile, which loads the text, hands it to an editing function and
 * writes it back only when that function succeeds. finishDescription applies a list of literal
 * search-and-replace edits, each of which must match exactly once, and then turns the revision
 * into LV2 minor and micro versions. finishManifest finds the plug-in URI, cuts out the one
 * program preset and appends a block for each given state chunk. dsp.ttl is finished first, and if
 * it fails the manifest is left untouched.
 */
#include "Lv2BundleFinisher.h"

#include <functional>
#include <utility>

namespace
{
    // Added after lv2:Plugin as a second class in the description's type line.
    const juce::String pluginClass { "lv2:SpatialPlugin" };
    const juce::String licenseUri { "https://korvane-audio.example/license" };

    // The id must match the text after "plug:" in the parameter's declaration, and the unit is
    // written as given.
    struct ParameterUnit
    {
        const char* id;
        const char* unit;
    };

    // Each entry adds a units:unit line under its parameter's declaration, so a listed parameter
    // with no declaration makes finishDescription fail.
    constexpr ParameterUnit parameterUnits[] {
        { "width", "units:pc" },
        { "monoBassFreq", "units:hz" },
        { "output", "units:db" },
    };

    // Pairs of the port name being searched for and its replacement, matched together with their
    // surrounding tabs and quotes.
    constexpr std::pair<const char*, const char*> portNames[] {
        { "Audio In 1", "Left In" },
        { "Audio In 2", "Right In" },
        { "Audio Out 1", "Left Out" },
        { "Audio Out 2", "Right Out" },
    };

    // Fails when from is absent or occurs a second time. The second search starts after the end of
    // the first match, so an overlapping repeat is not counted: "aaa" holds "aa" only once here.
    juce::Result replaceOnce (juce::String& text, const juce::String& from, const juce::String& to)
    {
        const auto at = text.indexOf (from);

        // Newlines and tabs are escaped so that the message stays on one line.
        if (at < 0 || text.indexOf (at + from.length(), from) >= 0)
            return juce::Result::fail ("expected exactly one " + from.quoted().replace ("\n", "\\n").replace ("\t", "\\t"));

        text = text.replaceSection (at, from.length(), to);
        return juce::Result::ok();
    }

    // Returns an empty string when before is missing or when after does not follow it. after is
    // searched only past the end of before.
    juce::String textBetween (const juce::String& text, const juce::String& before, const juce::String& after)
    {
        const auto start = text.indexOf (before);

        if (start < 0)
            return {};

        const auto end = text.indexOf (start + before.length(), after);
        return end < 0 ? juce::String() : text.substring (start + before.length(), end);
    }

    /** LV2 has no major version (the URI is the major version) and reads minor version 0 and
        odd numbers as development builds that hosts may hide. A release x.y.z therefore
        becomes the even minor version 2 (100 x + y) and micro version 2 z: 1.0.0 is 200.0, and
        every later release sorts after the one before it. */
    juce::Result setReleaseVersion (juce::String& turtle)
    {
        // The revision is the text up to the next quote after the first revision line.
        const auto revision = textBetween (turtle, "\tdoap:revision \"", "\"");
        const auto parts = juce::StringArray::fromTokens (revision, ".", "");

        // An empty or missing revision yields no three parts and fails here, as does any part that
        // holds a non-digit.
        if (parts.size() != 3 || ! parts.joinIntoString ("").containsOnly ("0123456789"))
            return juce::Result::fail ("expected a release version x.y.z, found " + revision.quoted());

        // Builds one property line, "\tlv2:<property> <value> ;\n", in the layout the edits below
        // search for.
        const auto line = [] (const char* property, juce::String value) { return "\tlv2:" + juce::String (property) + " " + value + " ;\n"; };
        // The lines searched for carry the second and third parts unchanged and must be adjacent.
        // For example, 1.2.3 is looked up as minorVersion 2 and microVersion 3 and replaced with 2
        // × (100 + 2) = 204 and 2 × 3 = 6.
        const auto juceVersion = line ("minorVersion", parts[1]) + line ("microVersion", parts[2]);
        const auto releaseVersion = line ("minorVersion", juce::String (2 * (100 * parts[0].getIntValue() + parts[1].getIntValue())))
                                  + line ("microVersion", juce::String (2 * parts[2].getIntValue()));

        return replaceOnce (turtle, juceVersion, releaseVersion);
    }

    // Backslashes are doubled before quotes are escaped, so the backslashes added for quotes are
    // not doubled again.
    juce::String turtleString (const juce::String& text)
    {
        return "\"" + text.replace ("\\", "\\\\").replace ("\"", "\\\"") + "\"";
    }

    /** The last part of a preset's URI: its label in lower case, with dashes for the rest. */
    juce::String presetSlug (const juce::String& label)
    {
        juce::String slug;

        // Each run of characters that are not ASCII letters or digits becomes a single dash. For
        // example, "Wide Bass!" gives "wide-bass"; only trailing dashes are trimmed, so a leading
        // one stays.
        for (const auto character : label.toLowerCase())
        {
            if (juce::CharacterFunctions::isLetterOrDigit (character) && character < 128)
                slug << juce::String::charToString (character);
            else if (! slug.endsWithChar ('-'))
                slug << "-";
        }

        return slug.trimCharactersAtEnd ("-");
    }

    // The preset's URI is the plug-in URI, ":preset:" and the slug. The state is stored as base-64
    // text in a blank node.
    juce::String presetTurtle (const juce::String& pluginUri, const Lv2BundleFinisher::Preset& preset)
    {
        // JUCE's LV2 wrapper restores a text under this key as a whole state chunk.
        return "<" + pluginUri + ":preset:" + presetSlug (preset.label) + ">\n"
               "\ta pset:Preset ;\n"
               "\tlv2:appliesTo <" + pluginUri + "> ;\n"
               "\trdfs:label " + turtleString (preset.label) + " ;\n"
               "\tstate:state [\n"
               "\t\t<" + pluginUri + ":StateString> " + turtleString (preset.state.toBase64Encoding()) + " ;\n"
               "\t] .\n\n";
    }

    // A missing file fails before anything is read. The file is rewritten only after the edit
    // succeeds, so a failed edit leaves it as it was.
    juce::Result finishFile (const juce::File& file, const std::function<juce::Result (juce::String&)>& finish)
    {
        if (! file.existsAsFile())
            return juce::Result::fail (file.getFullPathName() + " is missing");

        auto turtle = file.loadFileAsString();

        if (const auto result = finish (turtle); result.failed())
            return juce::Result::fail (file.getFileName() + ": " + result.getErrorMessage());

        return file.replaceWithText (turtle) ? juce::Result::ok() : juce::Result::fail ("cannot write " + file.getFullPathName());
    }
}

// The edits run in order and stop at the first failure. The string may then be partly edited, but
// finishFile does not write it.
juce::Result Lv2BundleFinisher::finishDescription (juce::String& dspTurtle)
{
    std::vector<std::pair<juce::String, juce::String>> edits {
        { "\ta lv2:Plugin ;\n\tdoap:name", "\ta lv2:Plugin , " + pluginClass + " ;\n\tdoap:name" },
        { "\tdoap:maintainer [\n", "\tdoap:license <" + licenseUri + "> ;\n\tdoap:maintainer [\n" },
        { "\t\tfoaf:mbox <", "\t\tfoaf:mbox <mailto:" },
    };

    for (const auto& [id, unit] : parameterUnits)
    {
        // The declaration is matched together with its newline and "a lv2:Parameter" line, so that
        // a mere reference to the parameter elsewhere cannot match.
        const auto declaration = "plug:" + juce::String (id) + "\n\ta lv2:Parameter ;\n";
        edits.emplace_back (declaration, declaration + "\tunits:unit " + unit + " ;\n");
    }

    for (const auto& [generated, name] : portNames)
        edits.emplace_back ("\t\tlv2:name \"" + juce::String (generated) + "\" ;\n", "\t\tlv2:name \"" + juce::String (name) + "\" ;\n");

    for (const auto& [from, to] : edits)
        if (const auto result = replaceOnce (dspTurtle, from, to); result.failed())
            return result;

    // The version is rewritten last, after every literal edit has succeeded.
    return setReleaseVersion (dspTurtle);
}

juce::Result Lv2BundleFinisher::finishManifest (juce::String& manifestTurtle, const std::vector<Preset>& presets)
{
    // The URI is the text after the last '<' before the first plug-in type line. A missing type
    // line is rejected by the check below.
    const auto pluginEnd = manifestTurtle.indexOf (">\n\ta lv2:Plugin ;\n");
    const auto pluginUri = manifestTurtle.substring (0, pluginEnd).fromLastOccurrenceOf ("<", false, false);

    if (pluginEnd < 0 || pluginUri.isEmpty())
        return juce::Result::fail ("no plug-in found");

    // JUCE describes each host program as a preset that restores a program number.
    const auto programPresetStart = manifestTurtle.indexOf ("<" + pluginUri + ":preset1>\n");
    // The block's end is searched from its start. Any ":preset2>" means there is more than one
    // program preset, which is rejected.
    const auto programPresetEnd = manifestTurtle.indexOf (programPresetStart, "] .\n\n");

    // The block must also name the plug-in's Program property, which marks it as the
    // program-number preset being replaced.
    if (programPresetStart < 0 || programPresetEnd < 0 || manifestTurtle.contains (":preset2>")
        || ! manifestTurtle.substring (programPresetStart, programPresetEnd).contains (pluginUri + ":Program>"))
        return juce::Result::fail ("expected one program preset");

    // The 5 is the length of "] .\n\n", so the block's terminator is removed with it.
    manifestTurtle = manifestTurtle.replaceSection (programPresetStart, programPresetEnd + 5 - programPresetStart, {});

    // New presets are appended at the end of the manifest, in the order given.
    for (const auto& preset : presets)
        manifestTurtle << presetTurtle (pluginUri, preset);

    return juce::Result::ok();
}

juce::Result Lv2BundleFinisher::finishBundle (const juce::File& bundle, const std::vector<Preset>& presets)
{
    // Passed straight through, because finishDescription already has finishFile's signature.
    if (const auto result = finishFile (bundle.getChildFile ("dsp.ttl"), finishDescription); result.failed())
        return result;

    return finishFile (bundle.getChildFile ("manifest.ttl"),
                       [&presets] (juce::String& turtle) { return finishManifest (turtle, presets); });
}
