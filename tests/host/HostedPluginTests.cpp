/*
 * Loads the built VST3 bundle as a host would, at 48 kHz with 512-sample blocks, and checks what a
 * DAW sees: bundle layout, description, bus layouts, the order and default text of parameters,
 * audio processing, state transfer between two instances, how plain values are rejected or
 * clamped, and the editor's size with and without a display. Each test loads its own instance
 * through loadBuiltBundle and asserts it is not null before use. Parameter values are set through
 * HostedPlugin::setPlainValue, which returns an empty string when the value was accepted and a
 * problem text otherwise.
 */
#include "LoadPlugin.h"
#include "processor/ParameterIds.h"

#include <gtest/gtest.h>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    // loadPlugin returns null when the bundle cannot be loaded, which is why every caller asserts
    // on the pointer.
    std::unique_ptr<HostedPlugin> loadBuiltBundle() { return loadPlugin (TARVEL_TEST_BUNDLE, sampleRate, blockSize); }

    // A layout with one input bus and one output bus, the shape the bus-layout test offers the
    // plug-in.
    juce::AudioProcessor::BusesLayout layoutOf (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (input);
        layout.outputBuses.add (output);
        return layout;
    }
}

TEST (HostedPluginTest, BundleHasTheStandardLinuxLayout)
{
    const juce::File bundle (TARVEL_TEST_BUNDLE);
    EXPECT_EQ (juce::String ("Tarvel.vst3"), bundle.getFileName());
    EXPECT_TRUE (bundle.getChildFile ("Contents/x86_64-linux/Tarvel.so").existsAsFile());
}

TEST (HostedPluginTest, DescribesItselfAsADawSeesIt)
{
    const auto plugin = loadBuiltBundle();
    ASSERT_NE (nullptr, plugin);
    const auto& description = plugin->getDescription();

    EXPECT_EQ (juce::String ("Tarvel"), description.name);
    EXPECT_EQ (juce::String ("Korvane Audio"), description.manufacturerName);
    EXPECT_EQ (juce::String (TARVEL_VERSION), description.version);
    EXPECT_EQ (juce::String ("Fx|Dynamics|Spatial|Stereo|Tools"), description.category);
    EXPECT_EQ (juce::String ("VST3"), description.pluginFormatName);
    // An effect, not an instrument, which hosts use to decide where the plug-in can be inserted.
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (juce::String ("Tarvel"), plugin->getInstance().getName());
    EXPECT_TRUE (plugin->getInstance().hasEditor());
}

TEST (HostedPluginTest, OpensItsEditorWithoutADisplay)
{
    const auto plugin = loadBuiltBundle();
    ASSERT_NE (nullptr, plugin);

    // The host's side of the editor takes its size from the plug-in's view. With no display
    // the plug-in sizes itself for a 1920 x 1040 work area: 100 % is 914 x 749.
    const std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->getInstance().createEditorIfNeeded());
    // The unique_ptr is declared after plugin, so the editor is destroyed before the instance it
    // belongs to.
    ASSERT_NE (nullptr, editor);
    EXPECT_EQ (914, editor->getWidth());
    EXPECT_EQ (749, editor->getHeight());
}

TEST (HostedPluginTest, AcceptsMonoAndStereoButNotMonoToStereo)
{
    const auto plugin = loadBuiltBundle();
    ASSERT_NE (nullptr, plugin);
    auto& instance = plugin->getInstance();
    using Set = juce::AudioChannelSet;

    EXPECT_TRUE (instance.checkBusesLayoutSupported (layoutOf (Set::stereo(), Set::stereo())));
    EXPECT_TRUE (instance.checkBusesLayoutSupported (layoutOf (Set::mono(), Set::mono())));
    // Mono in with stereo out must be refused even though both mono and stereo pass on their own.
    EXPECT_FALSE (instance.checkBusesLayoutSupported (layoutOf (Set::mono(), Set::stereo())));
}

TEST (HostedPluginTest, ExposesElevenParametersThenTheHostBypass)
{
    struct Case { const char* id; const char* name; const char* defaultText; };
    const Case cases[] {
        { ParameterIds::power, "Power", "On" },
        { ParameterIds::width, "Width", "100.00" },
        { ParameterIds::monoBassEnabled, "Mono Bass", "Off" },
        { ParameterIds::monoBassFreq, "Mono Bass Frequency", "120.0" },
        { ParameterIds::balance, "Balance", "0.00" },
        { ParameterIds::mono, "Mono", "Off" },
        { ParameterIds::sideMonitor, "Side Solo", "Off" },
        { ParameterIds::swapLR, "Swap L/R", "Off" },
        { ParameterIds::invertL, "Invert Left Polarity", "Off" },
        { ParameterIds::invertR, "Invert Right Polarity", "Off" },
        { ParameterIds::output, "Output", "0.00" },
    };

    const auto plugin = loadBuiltBundle();
    ASSERT_NE (nullptr, plugin);
    const auto& parameters = plugin->getInstance().getParameters();
    // Eleven parameters of the plug-in's own plus the bypass the host adds, which must come last.
    ASSERT_EQ (12, parameters.size());

    for (int i = 0; i < 11; ++i)
    {
        SCOPED_TRACE (cases[i].id);
        auto* parameter = parameters[i];
        // Matching the pointer by position and by id checks that each id sits at the listed index.
        EXPECT_EQ (parameter, plugin->findParameter (cases[i].id));
        EXPECT_EQ (juce::String (cases[i].name), parameter->getName (100));
        EXPECT_EQ (juce::String (cases[i].defaultText), parameter->getText (parameter->getDefaultValue(), 100));
        // On a freshly loaded instance the current value must read the same as the default.
        EXPECT_EQ (juce::String (cases[i].defaultText), parameter->getCurrentValueAsText());
        EXPECT_TRUE (parameter->isAutomatable());
    }

    EXPECT_EQ (juce::String ("Bypass"), parameters[11]->getName (100));
}

TEST (HostedPluginTest, ProcessesAudio)
{
    const auto plugin = loadBuiltBundle();
    ASSERT_NE (nullptr, plugin);
    auto& instance = plugin->getInstance();
    ASSERT_TRUE (plugin->setChannelCount (2));
    // With width at 0 the test expects the two output channels to match.
    ASSERT_EQ (juce::String(), plugin->setPlainValue (ParameterIds::width, "0"));

    instance.prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    // The fixed seed makes the noise repeatable; each sample lies in [-0.5, 0.5).
    juce::Random random (5);

    // Each block overwrites the buffer, so the checks below look only at the fourth block's
    // output.
    for (int block = 0; block < 4; ++block)
    {
        for (int c = 0; c < 2; ++c)
            for (int n = 0; n < blockSize; ++n)
                buffer.setSample (c, n, random.nextFloat() - 0.5f);

        instance.processBlock (buffer, midi);
    }

    // Guards against silence, which would pass the channel-equality check trivially.
    EXPECT_GT (buffer.getMagnitude (0, 0, blockSize), 0.01f);
    // Equal up to the rounding of the Power crossfade.
    for (int n = 0; n < blockSize; ++n)
        ASSERT_NEAR (buffer.getSample (0, n), buffer.getSample (1, n), 1.0e-6f) << "sample " << n;

    instance.releaseResources();
}

TEST (HostedPluginTest, StateSavedFromOneInstanceRestoresIntoAnother)
{
    const auto source = loadBuiltBundle();
    const auto target = loadBuiltBundle();
    ASSERT_TRUE (source != nullptr && target != nullptr);

    const std::pair<const char*, const char*> settings[] {
        { ParameterIds::width, "150" }, { ParameterIds::monoBassEnabled, "on" },
        { ParameterIds::monoBassFreq, "180" }, { ParameterIds::balance, "-20" }, { ParameterIds::output, "-3" },
    };
    for (const auto& [id, value] : settings)
        ASSERT_EQ (juce::String(), source->setPlainValue (id, value));

    juce::MemoryBlock state;
    source->getInstance().getStateInformation (state);
    // Raw state bytes from the source are handed to a separately loaded target instance.
    target->getInstance().setStateInformation (state.getData(), static_cast<int> (state.getSize()));

    // Every parameter in Parameters::all must read the same on both instances, not only the five
    // that were changed.
    for (const auto* spec : Parameters::all)
        EXPECT_EQ (source->findParameter (spec->id)->getCurrentValueAsText(), target->findParameter (spec->id)->getCurrentValueAsText()) << spec->id;

    // Shows that the target actually changed: width left at its default would read "100.00".
    EXPECT_EQ (juce::String ("150.00"), target->findParameter (ParameterIds::width)->getCurrentValueAsText());
}

TEST (HostedPluginTest, PlainValuesAreCheckedAgainstTheParameterRange)
{
    const auto plugin = loadBuiltBundle();
    ASSERT_NE (nullptr, plugin);

    // shown is only read for accepted cases, so rejected ones leave it null.
    struct Case { const char* id; const char* text; bool accepted; const char* shown; };
    // Values outside a range (width 250 and -1, output 12.5, frequency 30), text that is not a
    // number, unknown switch words and an unknown id must all be rejected instead of clamped.
    const Case cases[] {
        { ParameterIds::width, "150", true, "150.00" },
        { ParameterIds::width, "250", false, nullptr },
        { ParameterIds::width, "-1", false, nullptr },
        { ParameterIds::output, "-18", true, "-18.00" },
        { ParameterIds::output, "12.5", false, nullptr },
        { ParameterIds::monoBassFreq, "40", true, "40.0" },
        { ParameterIds::monoBassFreq, "30", false, nullptr },
        { ParameterIds::balance, "abc", false, nullptr },
        { ParameterIds::mono, "on", true, "On" },
        { ParameterIds::mono, "maybe", false, nullptr },
        { "nonsense", "1", false, nullptr },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (juce::String (testCase.id) + "=" + testCase.text);
        const auto problem = plugin->setPlainValue (testCase.id, testCase.text);
        // Acceptance means an empty problem text; a non-empty one is printed when the expectation
        // fails.
        EXPECT_EQ (testCase.accepted, problem.isEmpty()) << problem;
        if (testCase.accepted)
            EXPECT_EQ (juce::String (testCase.shown), plugin->findParameter (testCase.id)->getCurrentValueAsText());
    }
}

// Unlike text, float values are clamped and snapped, never refused: width 250 becomes 200, output
// -30 becomes -18, 180.04 Hz snaps to 180.0, and a switch reads On at 0.7 and Off at 0.2.
TEST (HostedPluginTest, PresetValuesAreClampedAndSnappedAsThePlugInDoes)
{
    const auto plugin = loadBuiltBundle();
    ASSERT_NE (nullptr, plugin);

    struct Case { const char* id; float value; const char* shown; };
    const Case cases[] {
        { ParameterIds::width, 137.5f, "137.50" },
        { ParameterIds::width, 250.0f, "200.00" },
        { ParameterIds::monoBassFreq, 180.04f, "180.0" },
        { ParameterIds::output, -30.0f, "-18.00" },
        { ParameterIds::mono, 0.7f, "On" },
        { ParameterIds::mono, 0.2f, "Off" },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (juce::String (testCase.id) + "=" + juce::String (testCase.value));
        EXPECT_TRUE (plugin->setPlainValue (testCase.id, testCase.value).isEmpty());
        EXPECT_EQ (juce::String (testCase.shown), plugin->findParameter (testCase.id)->getCurrentValueAsText());
    }

    // An unknown id is still an error on the float path.
    EXPECT_FALSE (plugin->setPlainValue ("nonsense", 1.0f).isEmpty());
}

TEST (HostedPluginTest, OpensItsEditorOnDisplayAtTheSizeForTheScreen)
{
    const auto plugin = loadBuiltBundle();
    ASSERT_NE (nullptr, plugin);

    const std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->getInstance().createEditorIfNeeded());
    ASSERT_NE (nullptr, editor);
    // Once on the desktop the editor sizes itself for the real screen: 72 % of 1080 is 777.6,
    // shown as 778 high, and 777.6 × 1.22 gives 949 wide, the same rule that gives 914 × 749 for
    // the 1040-high area with no display.
    editor->addToDesktop (0);
    editor->setVisible (true);

    // 100 % on a 1920 x 1080 work area: 72 % of its height at the 1.22 ratio.
    EXPECT_EQ (949, editor->getWidth());
    EXPECT_EQ (778, editor->getHeight());
}
