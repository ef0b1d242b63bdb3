/*
 * Checks the edits Lv2BundleFinisher makes to the LV2 description and manifest text produced by
 * JUCE's generator, using trimmed copies of both files held in the strings below.
 * finishDescription and finishManifest edit their string in place and return a result; the tests
 * check wasOk or failed on it, then search the edited text for expected fragments. Each refusal
 * case is built from the good text with a single replace, so it differs from accepted input in one
 * way only and must fail as a whole.
 */
#include "lv2/Lv2BundleFinisher.h"

#include <gtest/gtest.h>

namespace
{
    // The parts of JUCE's dsp.ttl and manifest.ttl that the finisher edits, as JUCE 7 writes them.
    const juce::String juceDescription = "plug:width\n\ta lv2:Parameter ;\n\trdfs:label \"Width\" .\n\n"
                                         "plug:monoBassFreq\n\ta lv2:Parameter ;\n\trdfs:label \"Mono Bass Frequency\" .\n\n"
                                         "plug:output\n\ta lv2:Parameter ;\n\trdfs:label \"Output\" .\n\n"
                                         "<https://example.test/p>\n"
                                         "\ta lv2:Plugin ;\n\tdoap:name \"P\" ;\n"
                                         "\tlv2:minorVersion 2 ;\n\tlv2:microVersion 3 ;\n"
                                         "\tdoap:maintainer [\n\t\ta foaf:Person ;\n\t\tfoaf:mbox <someone@example.test> ;\n\t] ;\n"
                                         "\tdoap:release [\n\t\ta doap:Version ;\n\t\tdoap:revision \"1.2.3\" ;\n\t] ;\n"
                                         "\tlv2:port [\n\t\tlv2:name \"Audio In 1\" ;\n\t] , [\n\t\tlv2:name \"Audio In 2\" ;\n"
                                         "\t] , [\n\t\tlv2:name \"Audio Out 1\" ;\n\t] , [\n\t\tlv2:name \"Audio Out 2\" ;\n\t] .\n";

    // A manifest holding exactly one program preset entry, which finishManifest is expected to
    // replace with one entry per state preset.
    const juce::String juceManifest = "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n\n"
                                      "<https://example.test/p>\n\ta lv2:Plugin ;\n\trdfs:seeAlso <dsp.ttl> .\n\n"
                                      "<https://example.test/p:preset1>\n\ta pset:Preset ;\n"
                                      "\tlv2:appliesTo <https://example.test/p> ;\n\trdfs:label \"\" ;\n"
                                      "\tstate:state [ <https://example.test/p:Program> \"0\"^^xsd:int ; ] .\n\n";
}

TEST (Lv2BundleFinisherTest, FinishesWhatJucesGeneratorWrites)
{
    auto description = juceDescription;
    ASSERT_TRUE (Lv2BundleFinisher::finishDescription (description).wasOk());

    // Each fragment must appear: the added spatial class, a license, the maintainer address as a
    // mailto link, the recomputed version numbers, one unit per parameter, and names based on left
    // and right channels.
    for (const auto* expected : { "\ta lv2:Plugin , lv2:SpatialPlugin ;\n", "\tdoap:license <", "foaf:mbox <mailto:someone@example.test>",
                                  // release 1.2.3: even numbers, minor 2 (100 + 2), micro 2 * 3
                                  "\tlv2:minorVersion 204 ;\n\tlv2:microVersion 6 ;\n",
                                  "plug:width\n\ta lv2:Parameter ;\n\tunits:unit units:pc ;\n",
                                  "plug:monoBassFreq\n\ta lv2:Parameter ;\n\tunits:unit units:hz ;\n",
                                  "plug:output\n\ta lv2:Parameter ;\n\tunits:unit units:db ;\n",
                                  "\"Left In\"", "\"Right In\"", "\"Left Out\"", "\"Right Out\"" })
        EXPECT_TRUE (description.contains (expected)) << expected << " missing from:\n" << description;

    // The generated port names must be gone entirely, not merely joined by the new ones.
    EXPECT_FALSE (description.contains ("Audio In"));
}

TEST (Lv2BundleFinisherTest, RefusesTextOfAnotherShapeInsteadOfFinishingHalf)
{
    // Each case breaks one thing the finisher relies on; the last runs the finisher once already,
    // so a second pass over finished text must fail rather than apply its edits twice.
    const std::pair<const char*, juce::String> cases[] {
        { "no plug-in class line", juceDescription.replace ("\ta lv2:Plugin ;\n", "\ta lv2:InstrumentPlugin ;\n") },
        { "a port name missing", juceDescription.replace ("Audio Out 2", "Out 2") },
        { "a port name twice", juceDescription.replace ("Audio Out 2", "Audio Out 1") },
        { "a parameter missing", juceDescription.replace ("plug:output\n", "plug:gain\n") },
        { "a version that is no release", juceDescription.replace ("\"1.2.3\"", "\"1.2\"") },
        { "a version that is not JUCE's", juceDescription.replace ("lv2:microVersion 3", "lv2:microVersion 4") },
        { "finished already", [] { auto text = juceDescription; Lv2BundleFinisher::finishDescription (text); return text; }() },
    };

    for (const auto& [name, text] : cases)
    {
        // Each call edits a copy, leaving the case's text as it was built.
        auto edited = text;
        EXPECT_TRUE (Lv2BundleFinisher::finishDescription (edited).failed()) << name;
    }
}

TEST (Lv2BundleFinisherTest, ReplacesTheProgramPresetWithStatePresets)
{
    // Five bytes of state shared by both presets; its base64 encoding must appear verbatim as the
    // StateString value.
    juce::MemoryBlock state ("chunk", 5);
    auto manifest = juceManifest;
    // The second label holds quotes, spaces and a digit: its URI drops the quotes, lowers the case
    // and joins the words with hyphens into say-hi-2, while its label keeps the quotes escaped.
    ASSERT_TRUE (Lv2BundleFinisher::finishManifest (manifest, { { "Default", state }, { "Say \"Hi\" 2", state } }).wasOk());

    EXPECT_FALSE (manifest.contains (":Program>"));
    EXPECT_TRUE (manifest.contains ("<https://example.test/p:preset:default>\n\ta pset:Preset ;\n"));
    EXPECT_TRUE (manifest.contains ("<https://example.test/p:preset:say-hi-2>"));
    EXPECT_TRUE (manifest.contains ("\trdfs:label \"Say \\\"Hi\\\" 2\" ;\n"));
    EXPECT_TRUE (manifest.contains ("<https://example.test/p:StateString> \"" + state.toBase64Encoding() + "\""));
}

TEST (Lv2BundleFinisherTest, RefusesAManifestWithoutExactlyOneProgramPreset)
{
    const juce::String manifests[] {
        // Three shapes: no program preset, a second one copied under another number, and a plug-in
        // entry without the lv2:Plugin class line.
        juceManifest.upToFirstOccurrenceOf ("<https://example.test/p:preset1>", false, false),
        juceManifest + juceManifest.fromFirstOccurrenceOf ("<https://example.test/p:preset1>", true, false).replace (":preset1>", ":preset2>"),
        juceManifest.replace ("\ta lv2:Plugin ;\n", "\ta lv2:Thing ;\n"),
    };

    for (const auto& text : manifests)
    {
        auto edited = text;
        // With an empty preset list, only the manifest's shape can cause the failure.
        EXPECT_TRUE (Lv2BundleFinisher::finishManifest (edited, {}).failed()) << text;
    }
}
