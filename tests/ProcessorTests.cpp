/*
 * Checks what a host reads from TarvelAudioProcessor: its name, MIDI and tail settings, program
 * handling and bus names, which bus layouts it accepts, and its eleven parameters with ids, names,
 * ranges, defaults, skew and step snapping. Each test builds its own processor and compares it
 * with a table of cases, naming a failing entry through SCOPED_TRACE or a streamed message.
 */
#include "ProcessorFixture.h"

namespace id = ParameterIds;

TEST (ProcessorIdentityTest, AnswersWhatAHostAsks)
{
    TarvelAudioProcessor processor;
    EXPECT_EQ (juce::String ("Tarvel"), processor.getName());
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_EQ (0.0, processor.getTailLengthSeconds());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (nullptr, processor.getBypassParameter());

    // There is a single program: selecting another index is ignored, the current one stays 0, and
    // a name past the list is empty.
    EXPECT_EQ (1, processor.getNumPrograms());
    processor.setCurrentProgram (3);
    EXPECT_EQ (0, processor.getCurrentProgram());
    EXPECT_EQ (juce::String ("Default"), processor.getProgramName (0));
    EXPECT_EQ (juce::String (""), processor.getProgramName (5));

    EXPECT_EQ (juce::String ("Input"), processor.getBus (true, 0)->getName());
    EXPECT_EQ (juce::String ("Output"), processor.getBus (false, 0)->getName());
    EXPECT_EQ (juce::AudioChannelSet::stereo(), processor.getBus (true, 0)->getDefaultLayout());
}

TEST (ProcessorLayoutTest, AcceptsOnlyMatchingMonoOrStereo)
{
    using Set = juce::AudioChannelSet;
    struct Case { const char* name; Set input; Set output; bool accepted; };
    // Only matching mono or stereo pairs pass; mismatched, disabled and multichannel sets are
    // refused.
    const Case cases[] {
        { "stereo/stereo", Set::stereo(), Set::stereo(), true },
        { "mono/mono", Set::mono(), Set::mono(), true },
        { "mono/stereo", Set::mono(), Set::stereo(), false },
        { "stereo/mono", Set::stereo(), Set::mono(), false },
        { "disabled input", Set::disabled(), Set::stereo(), false },
        { "disabled output", Set::stereo(), Set::disabled(), false },
        { "5.1", Set::create5point1(), Set::create5point1(), false },
        { "quadraphonic", Set::quadraphonic(), Set::quadraphonic(), false },
    };

    TarvelAudioProcessor processor;
    for (const auto& testCase : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (testCase.input);
        layout.outputBuses.add (testCase.output);
        EXPECT_EQ (testCase.accepted, processor.checkBusesLayoutSupported (layout)) << testCase.name;
    }
}

TEST (ParameterSetTest, ElevenParametersInHostOrderWithTheirRangesAndDefaults)
{
    struct Case { const char* id; const char* name; float start; float end; float interval; float defaultValue; bool isSwitch; };
    // Table order is the host order of getParameters, which the loop checks index by index.
    const Case cases[] {
        { id::power, "Power", 0, 1, 1, 1, true },
        { id::width, "Width", 0, 200, 0.01f, 100, false },
        { id::monoBassEnabled, "Mono Bass", 0, 1, 1, 0, true },
        { id::monoBassFreq, "Mono Bass Frequency", 40, 400, 0.1f, 120, false },
        { id::balance, "Balance", -100, 100, 0.01f, 0, false },
        { id::mono, "Mono", 0, 1, 1, 0, true },
        { id::sideMonitor, "Side Solo", 0, 1, 1, 0, true },
        { id::swapLR, "Swap L/R", 0, 1, 1, 0, true },
        { id::invertL, "Invert Left Polarity", 0, 1, 1, 0, true },
        { id::invertR, "Invert Right Polarity", 0, 1, 1, 0, true },
        { id::output, "Output", -18, 12, 0.01f, 0, false },
    };

    TarvelAudioProcessor processor;
    const auto& hostParameters = processor.getParameters();
    ASSERT_EQ (11, hostParameters.size());

    for (int i = 0; i < 11; ++i)
    {
        const auto& want = cases[i];
        SCOPED_TRACE (want.id);
        // The host list holds AudioProcessorParameter pointers; the cast reaches the range and id,
        // and a null result stops this entry.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (hostParameters[i]);
        ASSERT_NE (nullptr, parameter);

        EXPECT_EQ (juce::String (want.id), parameter->getParameterID());
        EXPECT_EQ (1, parameter->getVersionHint());
        EXPECT_EQ (juce::String (want.name), parameter->getName (100));
        EXPECT_EQ (juce::String (""), parameter->getLabel());
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_EQ (want.isSwitch, parameter->isBoolean());
        // The default is stored normalised; convertFrom0to1 maps it back to plain units, and
        // getParameterValue must report the same value.
        EXPECT_EQ (want.defaultValue, parameter->convertFrom0to1 (parameter->getDefaultValue()));
        EXPECT_EQ (want.defaultValue, processor.getParameterValue (want.id));

        const auto& range = parameter->getNormalisableRange();
        EXPECT_EQ (want.start, range.start);
        EXPECT_EQ (want.end, range.end);
        // Switches skip the interval check.
        if (! want.isSwitch)
        {
            EXPECT_FLOAT_EQ (want.interval, range.interval);
        }
    }
}

TEST (ParameterSetTest, MonoBassFrequencyIsCentredOn120Hz)
{
    TarvelAudioProcessor processor;
    // Index 3 is Mono Bass Frequency in host order.
    auto* frequency = processor.getParameters()[3];
    auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (frequency);
    ASSERT_NE (nullptr, ranged);

    // The skew that puts 120 Hz at the midpoint: ln 0.5 / ln((120 − 40) / (400 − 40)) = −0.693 /
    // −1.504 ≈ 0.4608.
    EXPECT_NEAR (0.460845f, ranged->getNormalisableRange().skew, 1.0e-6f);
    EXPECT_NEAR (120.0f, ranged->convertFrom0to1 (0.5f), 1.0e-3f);
}

TEST (ParameterSetTest, ValuesSnapToTheirSteps)
{
    struct Case { const char* id; float requested; float stored; };
    // Values round to the nearest step and clamp to the range: width's 0.01 step turns 33.333 into
    // 33.33, frequency's 0.1 step turns 123.456 into 123.5, and 500 and -40 clamp to 200 and -18.
    const Case cases[] {
        { id::width, 33.333f, 33.33f },
        { id::monoBassFreq, 123.456f, 123.5f },
        { id::balance, -12.346f, -12.35f },
        { id::output, 3.14159f, 3.14f },
        { id::width, 500.0f, 200.0f },
        { id::output, -40.0f, -18.0f },
    };

    TarvelAudioProcessor processor;
    for (const auto& testCase : cases)
    {
        processor.setParameterValue (testCase.id, testCase.requested);
        // The tolerance absorbs float error in the stored step value.
        EXPECT_NEAR (testCase.stored, processor.getParameterValue (testCase.id), 1.0e-4f) << testCase.id << " " << testCase.requested;
    }
}
