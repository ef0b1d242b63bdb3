/*
 * Checks that the LV2 build behaves as the VST3 build does when both are loaded through
 * HostedPlugin: description, parameters, processed audio, state saved and restored, malformed
 * state, and presets. State is handled as the text a host keeps, in which the plug-in's own chunk
 * is the quoted value after pluginUri followed by ":StateString>"; storedChunkOf reads it and
 * withStoredChunk replaces it. Since an LV2 plug-in takes in host parameter changes only while
 * processing, tests set values, then run processOneBlock before reading parameters or state.
 */
#include "CommandRun.h"
#include "LoadPlugin.h"
#include "presets/FactoryPreset.h"
#include "processor/ParameterIds.h"

#include <gtest/gtest.h>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    // Must match the plug-in URI in the bundle; it is also the key under which the state text
    // stores the chunk.
    const juce::String pluginUri { "https://korvane-audio.example/plugins/tarvel" };

    // loadPlugin only records a load failure and returns null, so each test still asserts the
    // pointer before using it.
    std::unique_ptr<HostedPlugin> loadLv2() { return loadPlugin (TARVEL_TEST_LV2_BUNDLE, sampleRate, blockSize); }
    std::unique_ptr<HostedPlugin> loadVst3() { return loadPlugin (TARVEL_TEST_BUNDLE, sampleRate, blockSize); }

    /** Runs one of Debian's lilv tools on the bundle this build made, and on nothing else. */
    CommandResult runLilvTool (const juce::String& tool, const juce::StringArray& args = {})
    {
        // env sets LV2_PATH for that one command to the bundle's parent folder, so the tool sees
        // this build and not an installed copy.
        juce::StringArray command { "/usr/bin/env",
                                    "LV2_PATH=" + juce::File (TARVEL_TEST_LV2_BUNDLE).getParentDirectory().getFullPathName(),
                                    tool };
        command.addArray (args);
        return runCommand (command);
    }

    /** The plain value a host shows for a normalised one, as a number where it is one. */
    juce::String plainText (const juce::AudioProcessorParameter& parameter, float normalised)
    {
        const auto text = parameter.getText (normalised, 64);
        // Switches keep their text such as "On"; other values are reduced to their leading number,
        // so "60 %" compares as "60".
        return HostedPlugin::isSwitch (parameter) ? text : juce::String (text.getDoubleValue());
    }

    juce::String stateOf (HostedPlugin& plugin)
    {
        juce::MemoryBlock state;
        plugin.getInstance().getStateInformation (state);
        // The state is compared and edited as text, which storedChunkOf and withStoredChunk rely
        // on.
        return state.toString();
    }

    void restore (HostedPlugin& plugin, const juce::String& state)
    {
        // Passes the UTF-8 bytes without a terminating null.
        plugin.getInstance().setStateInformation (state.toRawUTF8(), static_cast<int> (state.getNumBytesAsUTF8()));
    }

    /** The host takes the plug-in's parameter values from what it reports while processing. */
    void processOneBlock (HostedPlugin& plugin)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        buffer.clear();
        juce::MidiBuffer midi;
        // One block of stereo silence, with no preparation beforehand.
        plugin.getInstance().processBlock (buffer, midi);
    }

    /** Processes silence until every control ramp has settled (an LV2 plug-in hears of new
        parameter values only with the next block), then the input. */
    juce::AudioBuffer<float> processSettled (HostedPlugin& plugin, const juce::AudioBuffer<float>& input)
    {
        auto& instance = plugin.getInstance();
        // Prepared afresh on each call and released at the end, so the same instance can be
        // settled more than once.
        instance.prepareToPlay (sampleRate, blockSize);

        // Eight blocks of 512 samples, 4096 samples or about 85 ms at 48 kHz.
        for (int block = 0; block < 8; ++block)
            processOneBlock (plugin);

        juce::AudioBuffer<float> output (input);
        juce::MidiBuffer midi;

        // Assumes the input length is a whole number of blocks; 16 * 512 samples gives 16 blocks.
        for (int start = 0; start < output.getNumSamples(); start += blockSize)
        {
            // This buffer refers to output's own channel memory, so processing in place fills
            // output; the channel count is fixed at two.
            juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start, blockSize);
            instance.processBlock (block, midi);
        }

        instance.releaseResources();
        return output;
    }

    /** The plug-in's state chunk inside the state text a host keeps, as XML. */
    std::unique_ptr<juce::XmlElement> storedChunkOf (HostedPlugin& plugin)
    {
        // The first quoted string after the key is the chunk, in base64.
        const auto text = stateOf (plugin).fromFirstOccurrenceOf (pluginUri + ":StateString>", false, false)
                                          .fromFirstOccurrenceOf ("\"", false, false).upToFirstOccurrenceOf ("\"", false, false);
        juce::MemoryBlock chunk;
        chunk.fromBase64Encoding (text);
        // Returns null when the decoded bytes hold no XML, which the caller asserts against.
        return juce::AudioProcessor::getXmlFromBinary (chunk.getData(), static_cast<int> (chunk.getSize()));
    }

    /** Where a host lists the plug-in's preset of that name, or -1. */
    int findProgram (HostedPlugin& plugin, const juce::String& name)
    {
        for (int i = 0; i < plugin.getInstance().getNumPrograms(); ++i)
            if (plugin.getInstance().getProgramName (i) == name)
                return i;

        // The first matching index is returned, so with duplicate names the later ones are never
        // found.
        return -1;
    }

    juce::String currentPlainText (HostedPlugin& plugin, const char* id)
    {
        const auto* parameter = plugin.findParameter (id);
        // "(missing)" makes a lookup of an unknown id fail the comparison visibly.
        return parameter != nullptr ? plainText (*parameter, parameter->getValue()) : juce::String ("(missing)");
    }

    /** The state text with the plug-in's stored chunk replaced by another Turtle value. */
    juce::String withStoredChunk (const juce::String& state, const juce::String& turtleValue)
    {
        const auto key = state.indexOf (pluginUri + ":StateString>");
        const auto open = state.indexOfChar (key, '"');
        const auto close = state.indexOfChar (open + 1, '"');
        // An empty result when the key or either quote is missing, which callers assert against.
        // Both quotes are dropped, so turtleValue must bring its own: "42" becomes a bare Turtle
        // integer.
        return key < 0 || open < 0 || close < 0 ? juce::String()
                                                : state.substring (0, open) + turtleValue + state.substring (close + 1);
    }
}

TEST (Lv2PluginTest, DebiansLilvToolsDescribeIt)
{
    const auto listed = runLilvTool ("lv2ls");
    ASSERT_EQ (0, listed.exitCode) << listed.output;
    // The tool must list exactly one plug-in, this one.
    EXPECT_EQ (pluginUri, listed.output.trim());

    const auto info = runLilvTool ("lv2info", { pluginUri });
    ASSERT_EQ (0, info.exitCode) << info.output;

    // Name and author lines carry lv2info's padding; the port names are the ports' symbols.
    for (const auto* expected : { "Name:              Tarvel", "Author:            Korvane Audio",
                                  "http://lv2plug.in/ns/ext/state#interface",
                                  "audio_in_1", "audio_in_2", "audio_out_1", "audio_out_2" })
        EXPECT_TRUE (info.output.contains (expected)) << expected << " missing from:\n" << info.output;
}

TEST (Lv2PluginTest, LoadsInAnLv2HostAsTheVst3Does)
{
    const auto lv2 = loadLv2();
    ASSERT_NE (nullptr, lv2);
    const auto& description = lv2->getDescription();

    EXPECT_EQ (juce::String ("LV2"), description.pluginFormatName);
    EXPECT_EQ (pluginUri, description.fileOrIdentifier);
    EXPECT_EQ (juce::String ("Tarvel"), description.name);
    EXPECT_EQ (juce::String ("Korvane Audio"), description.manufacturerName);
    EXPECT_EQ (2, description.numInputChannels);
    EXPECT_EQ (2, description.numOutputChannels);
    EXPECT_FALSE (description.isInstrument);
    EXPECT_TRUE (lv2->getInstance().hasEditor());
}

TEST (Lv2PluginTest, ParametersHaveTheVst3sNamesRangesAndDefaults)
{
    const auto lv2 = loadLv2();
    const auto vst3 = loadVst3();
    ASSERT_TRUE (lv2 != nullptr && vst3 != nullptr);

    // Names are compared at up to 100 characters; the last check compares a new LV2 instance's
    // current value with the VST3 default.
    for (const auto* spec : Parameters::all)
    {
        const auto* id = spec->id;
        SCOPED_TRACE (id);
        const auto* fromLv2 = lv2->findParameter (id);
        const auto* fromVst3 = vst3->findParameter (id);
        ASSERT_TRUE (fromLv2 != nullptr && fromVst3 != nullptr);

        EXPECT_EQ (fromVst3->getName (100), fromLv2->getName (100));
        EXPECT_EQ (HostedPlugin::isSwitch (*fromVst3), HostedPlugin::isSwitch (*fromLv2));
        EXPECT_EQ (plainText (*fromVst3, 0.0f), plainText (*fromLv2, 0.0f));
        EXPECT_EQ (plainText (*fromVst3, 1.0f), plainText (*fromLv2, 1.0f));
        EXPECT_EQ (plainText (*fromVst3, fromVst3->getDefaultValue()), plainText (*fromLv2, fromLv2->getDefaultValue()));
        EXPECT_EQ (plainText (*fromVst3, fromVst3->getDefaultValue()), plainText (*fromLv2, fromLv2->getValue()));
    }
}

TEST (Lv2PluginTest, ProcessesAudioExactlyAsTheVst3Does)
{
    const auto lv2 = loadLv2();
    const auto vst3 = loadVst3();
    ASSERT_TRUE (lv2 != nullptr && vst3 != nullptr);

    const std::pair<const char*, const char*> settings[] {
        { ParameterIds::width, "150" }, { ParameterIds::monoBassEnabled, "on" }, { ParameterIds::monoBassFreq, "180" },
        { ParameterIds::balance, "-20" }, { ParameterIds::invertR, "on" }, { ParameterIds::output, "-3" },
    };

    for (const auto& [id, value] : settings)
    {
        // An empty string means the value was accepted.
        ASSERT_EQ (juce::String(), lv2->setPlainValue (id, value)) << id;
        ASSERT_EQ (juce::String(), vst3->setPlainValue (id, value)) << id;
    }

    juce::AudioBuffer<float> input (2, 16 * blockSize);
    // A fixed seed gives the same input on every run, with samples from -0.5 up to 0.5.
    juce::Random random (3);
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < input.getNumSamples(); ++n)
            input.setSample (c, n, random.nextFloat() - 0.5f);

    const auto throughLv2 = processSettled (*lv2, input);
    const auto throughVst3 = processSettled (*vst3, input);

    // Output that is not silent, so matching output cannot mean both formats produced nothing.
    // Samples must be exactly equal; ASSERT_EQ stops at the first difference.
    EXPECT_GT (throughLv2.getMagnitude (0, 0, input.getNumSamples()), 0.01f);
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < input.getNumSamples(); ++n)
            ASSERT_EQ (throughVst3.getSample (c, n), throughLv2.getSample (c, n)) << "channel " << c << ", sample " << n;
}

TEST (Lv2PluginTest, StateSavedThroughTheLv2StateInterfaceRestoresIntoAnotherInstance)
{
    const auto source = loadLv2();
    const auto target = loadLv2();
    ASSERT_TRUE (source != nullptr && target != nullptr);

    for (const auto& [id, value] : { std::pair { ParameterIds::width, "60" }, std::pair { ParameterIds::mono, "on" },
                                     std::pair { ParameterIds::output, "-6" } })
        ASSERT_EQ (juce::String(), source->setPlainValue (id, value)) << id;

    // Processed first so the saved state holds the values just set.
    processOneBlock (*source);
    const auto state = stateOf (*source);
    ASSERT_TRUE (state.contains (pluginUri + ":StateString>")) << state;

    restore (*target, state);
    processOneBlock (*target);

    // The restored instance must report the very same state text.
    EXPECT_EQ (state, stateOf (*target));
    EXPECT_EQ (juce::String ("60"), plainText (*target->findParameter (ParameterIds::width), target->findParameter (ParameterIds::width)->getValue()));
    EXPECT_EQ (juce::String ("On"), target->findParameter (ParameterIds::mono)->getCurrentValueAsText());
    EXPECT_EQ (juce::String ("-6"), plainText (*target->findParameter (ParameterIds::output), target->findParameter (ParameterIds::output)->getValue()));
}

TEST (Lv2PluginTest, MalformedStateChangesNothing)
{
    // One instance is reused for every malformed value; each must leave its state equal to before.
    const auto plugin = loadLv2();
    ASSERT_NE (nullptr, plugin);
    ASSERT_EQ (juce::String(), plugin->setPlainValue (ParameterIds::width, "150"));
    processOneBlock (*plugin);
    const auto before = stateOf (*plugin);

    juce::MemoryBlock randomBytes (40);
    juce::Random (9).fillBitsRandomly (randomBytes.getData(), randomBytes.getSize());
    juce::MemoryBlock notXml;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("PARAMETERS"), notXml);
    // Writes "<<" over bytes 8 and 9 of the binary chunk.
    notXml.copyFrom ("<<", 8, 2);
    // Half of this valid base64 chunk is used as the truncated case.
    const auto validChunk = before.fromFirstOccurrenceOf (pluginUri + ":StateString>", false, false)
                                  .fromFirstOccurrenceOf ("\"", false, false).upToFirstOccurrenceOf ("\"", false, false);

    const juce::String turtleValues[] {
        "42",                                                         // not text
        "\"\"",
        "\"no chunk here\"",
        "\"" + randomBytes.toBase64Encoding() + "\"",                 // decodes, but is no chunk
        "\"" + notXml.toBase64Encoding() + "\"",                      // a chunk whose text is not XML
        "\"" + validChunk.substring (0, validChunk.length() / 2) + "\"",
        "\"-1.AAAA\"",                                                // counts JUCE's decoder would trust
        "\"-2147483648.A\"",
        "\"2000000000.AAAA\"",
    };

    for (const auto& value : turtleValues)
    {
        SCOPED_TRACE (value);
        // Each value replaces the quoted chunk, quotes included, in the unchanged state text.
        const auto malformed = withStoredChunk (before, value);
        ASSERT_TRUE (malformed.isNotEmpty());

        restore (*plugin, malformed);
        processOneBlock (*plugin);
        EXPECT_EQ (before, stateOf (*plugin));
    }

    // A state that is not Turtle at all must be ignored as well.
    restore (*plugin, "this is not a state");
    processOneBlock (*plugin);
    EXPECT_EQ (before, stateOf (*plugin));
}

TEST (Lv2PluginTest, PresetsAreTheDefaultAndTheFactoryPresets)
{
    const auto plugin = loadLv2();
    ASSERT_NE (nullptr, plugin);

    juce::StringArray listed;
    for (int i = 0; i < plugin->getInstance().getNumPrograms(); ++i)
        listed.add (plugin->getInstance().getProgramName (i));

    auto expected = FactoryPreset::getNames();
    expected.add ("Default");
    // Both lists are sorted case-sensitively, so only their contents are compared, not their
    // order.
    listed.sort (false);
    expected.sort (false);
    EXPECT_EQ (expected, listed);
}

TEST (Lv2PluginTest, EachFactoryPresetGivesTheStateItsLoadGivesWithPowerAndOutputAtDefaults)
{
    for (const auto& name : FactoryPreset::getNames())
    {
        SCOPED_TRACE (name);
        // A new instance for each preset, so no earlier preset can leave values behind.
        const auto plugin = loadLv2();
        ASSERT_NE (nullptr, plugin);
        const auto program = findProgram (*plugin, name);
        ASSERT_GE (program, 0);

        // Values away from the defaults, so the checks show that loading the preset resets power
        // and output.
        for (const auto& [id, value] : { std::pair { ParameterIds::power, "off" }, std::pair { ParameterIds::output, "-6" },
                                         std::pair { ParameterIds::balance, "30" } })
            ASSERT_EQ (juce::String(), plugin->setPlainValue (id, value)) << id;

        processOneBlock (*plugin);   // the plug-in hears of host changes with the next block
        plugin->getInstance().setCurrentProgram (program);
        processOneBlock (*plugin);

        for (const auto& [id, value] : FactoryPreset::findOrNeutral (name).getParameterValues())
        {
            // A switch's stored value counts as on from 0.5 upward; other values are compared as
            // numbers, as plainText gives them.
            const auto expectedText = HostedPlugin::isSwitch (*plugin->findParameter (id)) ? juce::String (value >= 0.5f ? "On" : "Off")
                                                                                           : juce::String (value);
            EXPECT_EQ (expectedText, currentPlainText (*plugin, id)) << id;
        }

        EXPECT_EQ (juce::String ("On"), currentPlainText (*plugin, ParameterIds::power));
        EXPECT_EQ (juce::String ("0"), currentPlainText (*plugin, ParameterIds::output));

        const auto chunk = storedChunkOf (*plugin);
        ASSERT_NE (nullptr, chunk);
        EXPECT_EQ (name, chunk->getStringAttribute ("uiCurrentPresetName"));
        // A factory preset must be stored as neither a user preset nor modified.
        EXPECT_FALSE (chunk->getBoolAttribute ("uiCurrentPresetIsUser"));
        EXPECT_FALSE (chunk->getBoolAttribute ("uiCurrentPresetModified"));
    }
}

TEST (Lv2PluginTest, TheDefaultPresetGivesTheStateOfANewInstance)
{
    const auto fresh = loadLv2();
    const auto plugin = loadLv2();
    ASSERT_TRUE (fresh != nullptr && plugin != nullptr);
    // Processed once so its state has been through the same step as the other instance's.
    processOneBlock (*fresh);

    ASSERT_EQ (juce::String(), plugin->setPlainValue (ParameterIds::width, "40"));
    ASSERT_EQ (juce::String(), plugin->setPlainValue (ParameterIds::mono, "on"));
    processOneBlock (*plugin);
    // Makes sure the edits changed the state, so the final equality shows the Default preset
    // undoing them.
    ASSERT_NE (stateOf (*fresh), stateOf (*plugin));

    plugin->getInstance().setCurrentProgram (findProgram (*plugin, "Default"));
    processOneBlock (*plugin);
    EXPECT_EQ (stateOf (*fresh), stateOf (*plugin));
}
