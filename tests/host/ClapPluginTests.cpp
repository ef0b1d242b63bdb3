/*
 * Loads the built CLAP through the test's own CLAP host and holds it to what hosts rely on: its
 * identity and stored parameter IDs, its value texts, and output identical bit for bit to the VST3
 * build fed the same input. The helpers load both formats at 48 kHz with 512-sample blocks, apply
 * settings as typed texts, render or process noise, and extract or restore each format's state
 * chunk in a common form so chunks can cross between formats. An X11 probe reads the server
 * directly to see whether the editor's window was painted, with and without the host's timer
 * support. Every test also expects the host to have recorded no problems.
 */
#include "../PendingMessages.h"
#include "ClapEditor.h"
#include "ClapModule.h"
#include "ClapPluginFormat.h"
#include "ClapPluginInstance.h"
#include "LoadPlugin.h"
#include "RenderSession.h"
#include "processor/ParameterIds.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <thread>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    using Settings = std::vector<std::pair<const char*, const char*>>;

    // Every hosted instance in these tests is created at the same rate and block size, so renders
    // of the two formats are comparable sample for sample.
    std::unique_ptr<HostedPlugin> load (const char* path) { return loadPlugin (path, sampleRate, blockSize); }
    std::unique_ptr<HostedPlugin> loadClap() { return load (TARVEL_TEST_CLAP); }
    std::unique_ptr<HostedPlugin> loadVst3() { return load (TARVEL_TEST_BUNDLE); }

    // Only valid for a CLAP load; a VST3 instance would make dynamic_cast throw std::bad_cast.
    ClapPluginInstance& clapOf (HostedPlugin& plugin) { return dynamic_cast<ClapPluginInstance&> (plugin.getInstance()); }

    void apply (HostedPlugin& plugin, const Settings& settings)
    {
        // setPlainValue returns an empty string on success and an error text otherwise, so each
        // failing setting is reported with its id and value.
        for (const auto& [id, value] : settings)
            ASSERT_EQ (juce::String(), plugin.setPlainValue (id, value)) << id << "=" << value;
    }

    juce::AudioBuffer<float> noise (int numSamples, int seed = 7)
    {
        juce::Random random (seed);
        juce::AudioBuffer<float> audio (2, numSamples);
        // 0.8 * [0, 1) - 0.4 keeps the noise inside [-0.4, 0.4), so gains such as +12 dB or a
        // width of 180 are tested without the input itself sitting at full scale.
        for (int c = 0; c < 2; ++c)
            for (int n = 0; n < numSamples; ++n)
                audio.setSample (c, n, 0.8f * random.nextFloat() - 0.4f);
        return audio;
    }

    juce::AudioBuffer<float> readAudio (const juce::File& file)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
        if (reader == nullptr)
            return {};

        // A reader that cannot be created gives an empty buffer, which firstDifference then
        // reports as a difference in length or channels.
        juce::AudioBuffer<float> audio (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
        return audio;
    }

    /** The input rendered through the plug-in as tarvel-render renders a file, into 32-bit float. */
    juce::AudioBuffer<float> render (HostedPlugin& plugin, juce::AudioBuffer<float> input)
    {
        juce::MemoryAudioSource source (input, false);
        // The temporary file is deleted when it goes out of scope, so the render is read back
        // before returning.
        const juce::TemporaryFile output (".wav");

        RenderSession::Job job;
        job.source = &source;
        job.sampleRate = sampleRate;
        job.blockSize = blockSize;
        job.output = output.getFile();
        job.format = { 32, true };

        const auto result = RenderSession::render (plugin.getInstance(), job);
        // A failed render is recorded here, and the caller also sees an empty or short buffer.
        EXPECT_EQ (juce::String(), result.error);
        return readAudio (output.getFile());
    }

    /** The first sample where two renders differ, or an empty string when they are the same bit for bit. */
    juce::String firstDifference (const juce::AudioBuffer<float>& expected, const juce::AudioBuffer<float>& actual)
    {
        if (expected.getNumChannels() != actual.getNumChannels() || expected.getNumSamples() != actual.getNumSamples())
            return "the renders differ in length or channels";

        for (int c = 0; c < expected.getNumChannels(); ++c)
            for (int n = 0; n < expected.getNumSamples(); ++n)
                if (std::memcmp (expected.getReadPointer (c, n), actual.getReadPointer (c, n), sizeof (float)) != 0)
                    return "channel " + juce::String (c) + ", sample " + juce::String (n) + ": " + juce::String (expected.getSample (c, n), 9)
                         + " expected, " + juce::String (actual.getSample (c, n), 9);

        return {};
    }

    /** The plug-in's own state chunk: the CLAP hands it over as it is; JUCE's VST3 host keeps the
        component's stream in a document of its own. */
    juce::MemoryBlock chunkOf (HostedPlugin& plugin)
    {
        juce::MemoryBlock state;
        plugin.getInstance().getStateInformation (state);
        // The CLAP's chunk is already the plug-in's own bytes, so it is returned unchanged.
        if (plugin.getDescription().pluginFormatName == ClapPluginFormat::getFormatName())
            return state;

        juce::MemoryBlock component;
        // JUCE's VST3 host stores its state as a binary XML document whose IComponent element
        // holds the component stream in base 64; decoding it gives the plug-in's own chunk.
        if (const auto document = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize())))
            component.fromBase64Encoding (document->getChildElementAllSubText ("IComponent", {}));
        // Stays empty when the state is not such a document.
        return component;
    }

    void restoreChunk (HostedPlugin& plugin, const juce::MemoryBlock& chunk)
    {
        if (plugin.getDescription().pluginFormatName == ClapPluginFormat::getFormatName())
            return plugin.getInstance().setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));

        // Builds the same wrapper document that chunkOf takes apart, so a bare chunk from either
        // format can be handed to a VST3 instance.
        juce::XmlElement document ("VST3PluginState");
        document.createNewChildElement ("IComponent")->addTextElement (chunk.toBase64Encoding());
        juce::MemoryBlock state;
        juce::AudioProcessor::copyXmlToBinary (document, state);
        plugin.getInstance().setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    }

    /** What a state chunk holds, as the plug-in's XML, for comparing chunks of either format. */
    juce::String stateTextOf (const juce::MemoryBlock& chunk)
    {
        const auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), static_cast<int> (chunk.getSize()));
        // A chunk that is not binary XML still gives a text, so the comparisons fail with
        // something readable instead of comparing two empty strings.
        return xml != nullptr ? xml->toString() : juce::String ("(no state)");
    }

    const clap_plugin_params& paramsOf (const ClapPluginInstance& instance)
    {
        const auto* params = instance.getExtension<clap_plugin_params> (CLAP_EXT_PARAMS);
        EXPECT_NE (nullptr, params);
        return *params;
    }

    /** The CLAP ID of a parameter as hosts store it in their projects: fixed for good. */
    constexpr std::pair<const char*, clap_id> storedParameterIds[] {
        { "power", 106858757u },
        { "width", 113126854u },
        { "monoBassEnabled", 1054950527u },
        { "monoBassFreq", 3037009402u },
        { "balance", 3955781340u },
        { "mono", 3357411u },
        { "sideMonitor", 2824280067u },
        { "swapLR", 3405251161u },
        { "invertL", 1959910198u },
        { "invertR", 1959910204u },
        { "output", 3289454849u },
    };

    clap_id storedIdOf (const char* parameterId)
    {
        for (const auto& [id, clapId] : storedParameterIds)
            if (juce::String (id) == parameterId)
                return clapId;

        // An unknown name gives CLAP_INVALID_ID, which the plug-in must then refuse as it would
        // any unknown ID.
        return CLAP_INVALID_ID;
    }
}

TEST (ClapPluginTest, IdentityIsWhatHostsStore)
{
    juce::String error;
    const auto module = ClapModule::open (juce::File (TARVEL_TEST_CLAP), error);
    ASSERT_NE (nullptr, module) << error;

    const auto descriptors = module->getDescriptors();
    // The file must hold exactly one plug-in, so hosts see one entry for it.
    ASSERT_EQ (1u, descriptors.size());
    const auto& descriptor = *descriptors[0];
    EXPECT_STREQ ("com.korvane-audio.tarvel", descriptor.id);
    EXPECT_STREQ ("Tarvel", descriptor.name);
    EXPECT_STREQ ("Korvane Audio", descriptor.vendor);
    EXPECT_STREQ (TARVEL_VERSION, descriptor.version);
    EXPECT_STREQ ("https://korvane-audio.example", descriptor.url);
    EXPECT_STREQ ("https://korvane-audio.example", descriptor.support_url);
    EXPECT_STREQ ("Stereo field utility: swaps the channels, inverts the polarity of either side, widens or narrows the image, "
                  "centres the bass below a cutoff, balances, folds to mono, solos the side signal and sets the output gain, "
                  "with level and correlation meters.",
                  descriptor.description);

    const auto plugin = loadClap();
    ASSERT_NE (nullptr, plugin);
    auto& instance = clapOf (*plugin);
    EXPECT_EQ ((juce::StringArray { "audio-effect", "stereo", "utility" }), instance.getFeatures());

    const auto& description = plugin->getDescription();
    EXPECT_EQ (juce::String ("CLAP"), description.pluginFormatName);
    EXPECT_EQ (juce::String ("audio-effect|stereo|utility"), description.category);
    EXPECT_EQ (2, description.numInputChannels);
    EXPECT_EQ (2, description.numOutputChannels);
    EXPECT_FALSE (description.isInstrument);

    // The eleven parameters and nothing else: hosts bypass a CLAP themselves.
    const auto& params = paramsOf (instance);
    // The count must match the spec list exactly; the loop below also relies on the CLAP index i
    // listing the same parameter as Parameters::all[i].
    ASSERT_EQ (Parameters::all.size(), params.count (&instance.getPlugin()));

    for (uint32_t i = 0; i < params.count (&instance.getPlugin()); ++i)
    {
        const auto& spec = *Parameters::all[i];
        SCOPED_TRACE (spec.id);
        clap_param_info info {};
        ASSERT_TRUE (params.get_info (&instance.getPlugin(), i, &info));

        // Each ID is compared with the fixed table rather than recomputed, so any change in how
        // IDs are made shows up as a mismatch.
        EXPECT_EQ (storedIdOf (spec.id), info.id);
        EXPECT_STREQ (spec.name, info.name);
        EXPECT_EQ (spec.minimum, info.min_value);
        EXPECT_EQ (spec.maximum, info.max_value);
        EXPECT_EQ (spec.defaultValue, info.default_value);
        // Only toggles are stepped; every other kind must be continuous for hosts.
        EXPECT_EQ (spec.kind == ParameterSpec::Kind::toggle, (info.flags & CLAP_PARAM_IS_STEPPED) != 0);
        EXPECT_NE (0u, info.flags & CLAP_PARAM_IS_AUTOMATABLE);
        EXPECT_EQ (0u, info.flags & CLAP_PARAM_IS_BYPASS);
        // The hosted wrapper must also find the parameter by its string id, which apply and the
        // other tests rely on.
        EXPECT_NE (nullptr, plugin->findParameter (spec.id));
    }

    EXPECT_EQ (juce::StringArray(), instance.getHost().getReportedProblems());
}

TEST (ClapPluginTest, HostsShowAndTakeValuesAsTheReadoutsDo)
{
    const auto plugin = loadClap();
    ASSERT_NE (nullptr, plugin);
    auto& instance = clapOf (*plugin);
    const auto& params = paramsOf (instance);

    struct Case
    {
        const char* id;
        double value;
        const char* shown;
    };
    const Case shownCases[] {
        { ParameterIds::width, 150.0, "150%" },
        { ParameterIds::width, 5.5, "5.5%" },
        { ParameterIds::output, -3.0, "-3.0 dB" },
        { ParameterIds::output, 0.0, "+0.0 dB" },
        { ParameterIds::monoBassFreq, 90.0, "90 Hz" },
        { ParameterIds::balance, -30.0, "L 30" },
        { ParameterIds::balance, 0.0, "CENTER" },
        { ParameterIds::balance, 20.0, "R 20" },
        { ParameterIds::power, 1.0, "On" },
        { ParameterIds::mono, 0.0, "Off" },
    };

    for (const auto& testCase : shownCases)
    {
        SCOPED_TRACE (juce::String (testCase.id) + " " + juce::String (testCase.value));
        char text[CLAP_NAME_SIZE] {};
        // Values go in plain units, as CLAP hosts pass them, under the ID a host would have
        // stored.
        ASSERT_TRUE (params.value_to_text (&instance.getPlugin(), storedIdOf (testCase.id), testCase.value, text, sizeof (text)));
        EXPECT_STREQ (testCase.shown, text);
    }

    struct Typed
    {
        const char* id;
        const char* text;
        double value;
    };
    const Typed typedCases[] {
        { ParameterIds::width, "150%", 150.0 },
        { ParameterIds::width, "150 %", 150.0 },
        { ParameterIds::width, "250%", 200.0 },
        { ParameterIds::output, "-3dB", -3.0 },
        { ParameterIds::output, "-3.0 dB", -3.0 },
        { ParameterIds::monoBassFreq, "90 Hz", 90.0 },
        { ParameterIds::balance, "L30", -30.0 },
        { ParameterIds::balance, "R 20", 20.0 },
        { ParameterIds::balance, "CENTER", 0.0 },
        { ParameterIds::mono, "on", 1.0 },
        // Texts the readouts refuse leave the value as it is (the defaults here), as typing them does.
        { ParameterIds::width, "12abc", 100.0 },
        { ParameterIds::monoBassFreq, "1.2k", 120.0 },
        { ParameterIds::balance, "L30R", 0.0 },
    };

    for (const auto& testCase : typedCases)
    {
        SCOPED_TRACE (juce::String (testCase.id) + " " + testCase.text);
        // An impossible start value, so a call that claims success without writing a result fails
        // the near check.
        double value = -1.0e9;
        ASSERT_TRUE (params.text_to_value (&instance.getPlugin(), storedIdOf (testCase.id), testCase.text, &value));
        EXPECT_NEAR (testCase.value, value, 1.0e-4);
    }

    EXPECT_EQ (juce::StringArray(), instance.getHost().getReportedProblems());
}

TEST (ClapPluginTest, RendersBitForBitWhatTheVst3Renders)
{
    const Settings cases[] {
        {},
        { { ParameterIds::width, "150" } },
        { { ParameterIds::width, "37.5%" }, { ParameterIds::output, "-3dB" } },
        { { ParameterIds::balance, "L30" } },
        { { ParameterIds::monoBassEnabled, "on" }, { ParameterIds::monoBassFreq, "90Hz" } },
        { { ParameterIds::swapLR, "on" }, { ParameterIds::invertL, "on" } },
        { { ParameterIds::mono, "on" }, { ParameterIds::output, "12" } },
        { { ParameterIds::sideMonitor, "on" }, { ParameterIds::invertR, "on" } },
        { { ParameterIds::power, "off" }, { ParameterIds::width, "0" } },
    };

    // 12000 samples is 23 full blocks of 512 plus 224 samples, so the final short block is
    // rendered too.
    const auto input = noise (12000);

    for (const auto& settings : cases)
    {
        juce::StringArray described;
        for (const auto& [id, value] : settings)
            described.add (juce::String (id) + "=" + value);
        SCOPED_TRACE (described.joinIntoString (" "));

        // New instances for each case, so settings from one case cannot carry into the next.
        const auto clap = loadClap();
        const auto vst3 = loadVst3();
        ASSERT_TRUE (clap != nullptr && vst3 != nullptr);
        apply (*clap, settings);
        apply (*vst3, settings);

        const auto throughVst3 = render (*vst3, input);
        const auto throughClap = render (*clap, input);
        // A silent render would match any other silent render, so the VST3 output must hold some
        // signal for the comparison to mean anything.
        EXPECT_GT (throughVst3.getMagnitude (0, throughVst3.getNumSamples()), 0.0f);
        EXPECT_EQ (juce::String(), firstDifference (throughVst3, throughClap));
        EXPECT_EQ (juce::StringArray(), clapOf (*clap).getHost().getReportedProblems());
    }
}

TEST (ClapPluginTest, AutomationOnItsOwnAudioThreadMatchesTheVst3)
{
    const auto clap = loadClap();
    const auto vst3 = loadVst3();
    ASSERT_TRUE (clap != nullptr && vst3 != nullptr);

    // A host automates on its audio thread, between the blocks it processes there. The values
    // are worked out first, on the message thread, where a CLAP host asks for text conversions.
    struct Change
    {
        int block;
        const char* id;
        float normalised;
    };
    const auto changesFor = [] (HostedPlugin& plugin) {
        // Each format converts the text itself, on the calling thread, to its own normalised
        // value.
        const auto at = [&plugin] (const char* id, const char* text) { return plugin.findParameter (id)->getValueForText (text); };
        return std::vector<Change> { { 4, ParameterIds::width, at (ParameterIds::width, "40") },
                                     { 9, ParameterIds::output, at (ParameterIds::output, "-6") },
                                     { 9, ParameterIds::mono, 1.0f },
                                     { 14, ParameterIds::mono, 0.0f } };
    };

    const auto automate = [] (HostedPlugin& plugin, const std::vector<Change>& changes, juce::AudioBuffer<float>& audio) {
        // 20 blocks of 512: changes land before blocks 4, 9 and 14, so mono is switched on and
        // later off again mid-stream.
        for (int block = 0; block * blockSize < audio.getNumSamples(); ++block)
        {
            for (const auto& change : changes)
                if (change.block == block)
                    plugin.findParameter (change.id)->setValueNotifyingHost (change.normalised);

            // A buffer referring into the whole signal at this block's offset, so each block is
            // processed in place.
            juce::AudioBuffer<float> part (audio.getArrayOfWritePointers(), 2, block * blockSize, blockSize);
            juce::MidiBuffer midi;
            plugin.getInstance().processBlock (part, midi);
        }
    };

    auto throughClap = noise (20 * blockSize);
    auto throughVst3 = throughClap;
    const auto clapChanges = changesFor (*clap);
    const auto vst3Changes = changesFor (*vst3);

    // Both are prepared once, before any block, as a host does before starting its audio thread.
    clap->getInstance().prepareToPlay (sampleRate, blockSize);
    vst3->getInstance().prepareToPlay (sampleRate, blockSize);

    // The CLAP is automated and processed on a second thread while the VST3 reference runs here at
    // the same time; the two instances share no buffers.
    std::thread audioThread ([&] { automate (*clap, clapChanges, throughClap); });
    automate (*vst3, vst3Changes, throughVst3);
    audioThread.join();

    clap->getInstance().releaseResources();
    vst3->getInstance().releaseResources();

    EXPECT_EQ (juce::String(), firstDifference (throughVst3, throughClap));
    // Width was last set to 40, and the text reflects the value set from the audio thread.
    EXPECT_EQ (juce::String ("40%"), clap->findParameter (ParameterIds::width)->getCurrentValueAsText());
    EXPECT_EQ (juce::StringArray(), clapOf (*clap).getHost().getReportedProblems());
}

TEST (ClapPluginTest, TwoInstancesShareTheFileAndKeepTheirOwnSettings)
{
    juce::String error;
    // Opening the same file twice must give the same module, so every instance in the process
    // shares one loaded plug-in.
    EXPECT_EQ (ClapModule::open (juce::File (TARVEL_TEST_CLAP), error), ClapModule::open (juce::File (TARVEL_TEST_CLAP), error));

    // Two tracks, each with a CLAP and, for reference, a VST3 of the same settings, run block by
    // block in turns as a host runs its tracks.
    struct Track
    {
        std::unique_ptr<HostedPlugin> clap, vst3;
        juce::AudioBuffer<float> throughClap, throughVst3;
    };

    const Settings trackSettings[] { { { ParameterIds::width, "180" }, { ParameterIds::balance, "R 10" } },
                                     { { ParameterIds::mono, "on" }, { ParameterIds::output, "-12" } } };
    std::vector<Track> tracks;
    for (const auto& settings : trackSettings)
    {
        // Every buffer is noise with the same default seed, so both formats and both tracks start
        // from identical input.
        auto& track = tracks.emplace_back (Track { loadClap(), loadVst3(), noise (16 * blockSize), noise (16 * blockSize) });
        ASSERT_TRUE (track.clap != nullptr && track.vst3 != nullptr);
        for (auto* plugin : { track.clap.get(), track.vst3.get() })
        {
            apply (*plugin, settings);
            plugin->getInstance().prepareToPlay (sampleRate, blockSize);
        }
    }

    // Sixteen blocks, taken in turns: for each block, track 0's CLAP then its VST3, then track
    // 1's.
    for (int start = 0; start < 16 * blockSize; start += blockSize)
        for (auto& track : tracks)
            for (auto [plugin, audio] : { std::pair { track.clap.get(), &track.throughClap }, std::pair { track.vst3.get(), &track.throughVst3 } })
            {
                juce::AudioBuffer<float> part (audio->getArrayOfWritePointers(), 2, start, blockSize);
                juce::MidiBuffer midi;
                plugin->getInstance().processBlock (part, midi);
            }

    for (const auto& track : tracks)
        EXPECT_EQ (juce::String(), firstDifference (track.throughVst3, track.throughClap));
    // Identical inputs giving different outputs show that each CLAP instance kept its own
    // settings.
    EXPECT_NE (juce::String(), firstDifference (tracks[0].throughClap, tracks[1].throughClap));
}

TEST (ClapPluginTest, StateCrossesBetweenClapInstancesAndTheVst3)
{
    const Settings settings {
        { ParameterIds::width, "137.5" },
        { ParameterIds::monoBassEnabled, "on" },
        { ParameterIds::monoBassFreq, "180" },
        { ParameterIds::balance, "-20" },
        { ParameterIds::invertL, "on" },
        { ParameterIds::output, "-3" },
    };

    struct Direction
    {
        const char* name;
        const char* from;
        const char* to;
    };
    const Direction directions[] {
        { "CLAP to CLAP", TARVEL_TEST_CLAP, TARVEL_TEST_CLAP },
        { "CLAP to VST3", TARVEL_TEST_CLAP, TARVEL_TEST_BUNDLE },
        { "VST3 to CLAP", TARVEL_TEST_BUNDLE, TARVEL_TEST_CLAP },
    };

    for (const auto& direction : directions)
    {
        SCOPED_TRACE (direction.name);
        const auto source = load (direction.from);
        const auto target = load (direction.to);
        ASSERT_TRUE (source != nullptr && target != nullptr);
        apply (*source, settings);

        // The chunk comes out in the plug-in's own form, whatever the source format, so it can be
        // restored into either.
        const auto saved = chunkOf (*source);
        restoreChunk (*target, saved);

        // 137.5 is the width applied, and it must appear in the saved state, so a chunk holding
        // only defaults cannot pass.
        EXPECT_TRUE (stateTextOf (saved).contains ("137.5")) << stateTextOf (saved);
        // The target must save back what it was given, compared as XML text so that chunks of the
        // two formats can be compared.
        EXPECT_EQ (stateTextOf (saved), stateTextOf (chunkOf (*target)));

        // The host's view of the target's parameters follows the restored state.
        const auto reference = load (direction.to);
        ASSERT_NE (nullptr, reference);
        apply (*reference, settings);
        // Every parameter is compared as the host shows it, catching values that are restored
        // internally but not reported to the host.
        for (const auto* spec : Parameters::all)
            EXPECT_EQ (reference->findParameter (spec->id)->getCurrentValueAsText(), target->findParameter (spec->id)->getCurrentValueAsText())
                << spec->id;
    }
}

TEST (ClapPluginTest, BadInputFromTheHostChangesNothingElse)
{
    const auto plugin = loadClap();
    ASSERT_NE (nullptr, plugin);
    auto& instance = clapOf (*plugin);
    apply (*plugin, { { ParameterIds::width, "150" }, { ParameterIds::output, "-3" }, { ParameterIds::mono, "on" } });
    const auto before = chunkOf (*plugin);

    // Damaged states: each is ignored whole.
    juce::MemoryBlock randomBytes (64);
    // A fixed seed makes the 64 random bytes the same on every run.
    juce::Random (9).fillBitsRandomly (randomBytes.getData(), randomBytes.getSize());
    juce::MemoryBlock notXml;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("PARAMETERS"), notXml);
    // Overwrites the first two bytes after the 8-byte header, so the header is intact but what
    // follows is no longer XML.
    notXml.copyFrom ("<<", 8, 2);
    const juce::MemoryBlock damagedStates[] {
        {},
        randomBytes,
        notXml,
        juce::MemoryBlock (before.getData(), before.getSize() / 2),
        juce::MemoryBlock ("VC2!", 4),
    };

    for (const auto& damaged : damagedStates)
    {
        SCOPED_TRACE (juce::String (static_cast<int> (damaged.getSize())) + " bytes");
        plugin->getInstance().setStateInformation (damaged.getData(), static_cast<int> (damaged.getSize()));
        // Each damaged state must leave the chunk exactly as it was before any of them.
        EXPECT_EQ (before, chunkOf (*plugin));
    }

    // Events naming no parameter of the plug-in, or holding no number: the parameters the
    // events did not name keep their values, and what the plug-in plays stays finite.
    const auto& params = paramsOf (instance);
    const auto pluginValueOf = [&] (const char* id) {
        // Starting from NaN makes a failed get_value show as a mismatch, since NaN never equals a
        // value.
        double value = std::numeric_limits<double>::quiet_NaN();
        params.get_value (&instance.getPlugin(), storedIdOf (id), &value);
        return value;
    };
    const char* const untouched[] { ParameterIds::mono, ParameterIds::balance, ParameterIds::power, ParameterIds::monoBassFreq };
    std::vector<double> untouchedValues;
    for (const auto* id : untouched)
        untouchedValues.push_back (pluginValueOf (id));

    ClapInputEvents events;
    // 12345 is not in the stored ID table, so this event names no parameter.
    events.addParameterValue (12345u, nullptr, 1.0);
    events.addParameterValue (storedIdOf (ParameterIds::output), nullptr, std::numeric_limits<double>::infinity());
    events.addParameterValue (storedIdOf (ParameterIds::width), nullptr, std::numeric_limits<double>::quiet_NaN());
    // A sink that accepts every event the plug-in sends back, so nothing it emits during the flush
    // can fail.
    const clap_output_events ignored { nullptr, [] (const clap_output_events*, const clap_event_header*) { return true; } };
    // flush applies parameter events without audio, the way a host sends changes while not
    // processing.
    params.flush (&instance.getPlugin(), events.get(), &ignored);

    // Exact equality: the bad events must not disturb the parameters they did not name, not even
    // slightly.
    for (size_t i = 0; i < untouchedValues.size(); ++i)
        EXPECT_EQ (untouchedValues[i], pluginValueOf (untouched[i])) << untouched[i];

    auto output = noise (8 * blockSize);
    plugin->getInstance().prepareToPlay (sampleRate, blockSize);
    // Eight full blocks, processed in place, to show the values possibly taken from infinity or
    // NaN do not reach the output.
    for (int start = 0; start < output.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> part (output.getArrayOfWritePointers(), 2, start, blockSize);
        juce::MidiBuffer midi;
        plugin->getInstance().processBlock (part, midi);
    }
    plugin->getInstance().releaseResources();

    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < output.getNumSamples(); ++n)
            ASSERT_TRUE (std::isfinite (output.getSample (c, n))) << "channel " << c << ", sample " << n;

    // The host's next good value takes.
    ASSERT_EQ (juce::String(), plugin->setPlainValue (ParameterIds::width, "80"));
    // A plain 80 back from the plug-in shows the good value took effect after the bad ones.
    EXPECT_EQ (80.0, pluginValueOf (ParameterIds::width));
    EXPECT_EQ (juce::StringArray(), instance.getHost().getReportedProblems());
}

namespace
{
    /** The test's own look at the X server: which window the plug-in put into the editor's
        host window, and whether it has painted its panel there. */
    class X11Probe
    {
    public:
        // XOpenDisplay with nullptr uses the DISPLAY environment variable; the tests check isOpen
        // before use.
        X11Probe() : display (XOpenDisplay (nullptr)) {}
        ~X11Probe()
        {
            if (display != nullptr)
                XCloseDisplay (display);
        }

        bool isOpen() const noexcept { return display != nullptr; }

        /** The first window inside a parent, or 0. */
        Window childOf (unsigned long parent) const
        {
            Window root = 0, parentFound = 0, *children = nullptr;
            unsigned int count = 0;
            // XQueryTree returns 0 when it fails, and a parent of 0 is not queried at all.
            if (parent == 0 || XQueryTree (display, parent, &root, &parentFound, &children, &count) == 0)
                return 0;

            // Xlib lists children from the bottom of the stacking order, so this is the lowest
            // child window.
            const auto first = count > 0 ? children[0] : 0;
            // The list is allocated by Xlib and freed with XFree once the first entry is copied.
            if (children != nullptr)
                XFree (children);
            return first;
        }

        bool isMapped (Window window) const
        {
            XWindowAttributes attributes {};
            return window != 0 && XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state != IsUnmapped;
        }

        /** Whether most of a window's pixels are not black, as Tarvel's panel paints them. */
        bool hasPainted (Window window) const
        {
            XWindowAttributes attributes {};
            // XGetImage needs a viewable window, so an unmapped or hidden window counts as not
            // painted.
            if (window == 0 || XGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable)
                return false;

            auto* image = XGetImage (display, window, 0, 0, static_cast<unsigned> (attributes.width),
                                     static_cast<unsigned> (attributes.height), AllPlanes, ZPixmap);
            if (image == nullptr)
                return false;

            long lit = 0;
            // Every fourth pixel in each direction, one sixteenth of the window.
            for (int y = 0; y < attributes.height; y += 4)
                for (int x = 0; x < attributes.width; x += 4)
                    lit += (XGetPixel (image, x, y) & 0xffffff) != 0 ? 1 : 0;

            XDestroyImage (image);
            // More than half of the sampled pixels must be lit: a 400 x 400 window gives 10000
            // samples, and lit * 32 > 160000 needs at least 5001 of them.
            return lit * 32 > static_cast<long> (attributes.width) * attributes.height;
        }

    private:
        Display* display;
    };

    /** The editor in a window of its own, at a place on the screen. */
    std::unique_ptr<juce::AudioProcessorEditor> openEditor (juce::AudioPluginInstance& instance, juce::Point<int> topLeft = {})
    {
        // The editor is returned to the caller, who owns it and removes it by releasing it.
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());
        if (editor != nullptr)
        {
            editor->setTopLeftPosition (topLeft);
            // addToDesktop with no style flags gives the editor a bare window of its own.
            editor->addToDesktop (0);
            editor->setVisible (true);
        }
        return editor;
    }
}

TEST (ClapPluginTest, OpensItsEditorOnDisplayThroughTheGuiExtension)
{
    X11Probe x11;
    ASSERT_TRUE (x11.isOpen());

    const auto plugin = loadClap();
    ASSERT_NE (nullptr, plugin);
    auto& instance = clapOf (*plugin);
    const auto editor = openEditor (instance);
    ASSERT_NE (nullptr, editor);

    // 100 % on a 1920 x 1080 work area, as the VST3 opens there.
    EXPECT_EQ (949, editor->getWidth());
    EXPECT_EQ (778, editor->getHeight());

    const auto& clapEditor = dynamic_cast<const ClapEditor&> (*editor);
    // A parent window of 0 would mean the host window was never created for the plug-in to attach
    // to.
    ASSERT_NE (0u, clapEditor.getParentWindowId());
    // The host's message loop runs until the plug-in's window inside the host window has painted
    // the panel.
    EXPECT_TRUE (deliverMessagesUntil ([&] { return x11.hasPainted (x11.childOf (clapEditor.getParentWindowId())); }));
    // The plug-in must have registered exactly one timer with the host, the one that runs its
    // event loop.
    EXPECT_EQ (1, instance.getHost().getNumTimers());
    EXPECT_EQ (juce::StringArray(), instance.getHost().getReportedProblems());
}

TEST (ClapPluginTest, WithoutTheHostsTimersItsEditorStaysBlankOnDisplay)
{
    X11Probe x11;
    ASSERT_TRUE (x11.isOpen());

    // A host that offers no timer support. The wrapper, built with a framework before 7.0.6,
    // has no other way to run the plug-in's event loop: its window goes into the host's, but
    // is never shown, painted or given input.
    ClapPluginFormat timerless ({ false });
    juce::OwnedArray<juce::PluginDescription> types;
    timerless.findAllTypesForFile (types, TARVEL_TEST_CLAP);
    ASSERT_EQ (1, types.size());
    juce::String error;
    const auto frozen = timerless.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
    ASSERT_NE (nullptr, frozen) << error;
    const auto frozenEditor = openEditor (*frozen, { 960, 0 });   // beside the other editor below
    ASSERT_NE (nullptr, frozenEditor);

    const auto frozenParent = dynamic_cast<const ClapEditor&> (*frozenEditor).getParentWindowId();
    Window frozenWindow = 0;
    // The assignment inside the condition keeps the child window found, for the checks below.
    ASSERT_TRUE (deliverMessagesUntil ([&] { return (frozenWindow = x11.childOf (frozenParent)) != 0; }));

    // What is checked is an absence, so the host's loop runs for a set time: 25 periods of the
    // wrapper's timer.
    deliverMessagesUntil ([] { return false; }, 500);
    EXPECT_FALSE (x11.hasPainted (frozenWindow));
    // This host offers no timers, so the plug-in registered none.
    EXPECT_EQ (0, dynamic_cast<const ClapPluginInstance&> (*frozen).getHost().getNumTimers());

    // The plug-in's copy of the framework serves every instance in the process: a host that
    // runs its loop for one instance runs it for all.
    const auto driven = loadClap();
    ASSERT_NE (nullptr, driven);
    const auto drivenEditor = openEditor (driven->getInstance());
    ASSERT_NE (nullptr, drivenEditor);
    const auto drivenParent = dynamic_cast<const ClapEditor&> (*drivenEditor).getParentWindowId();
    // Once the second instance's loop runs, the first instance's window must paint as well.
    EXPECT_TRUE (deliverMessagesUntil ([&] { return x11.hasPainted (x11.childOf (drivenParent)) && x11.hasPainted (frozenWindow); }));
}
