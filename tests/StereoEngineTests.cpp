/*
 * Tests the stereo engine through the processor: neutral settings are bit-exact, each settled
 * control gives its expected left and right result, controls ramp, power fades to an exact bypass,
 * mono bass removes only low side content, and non-finite input is silenced only on the processing
 * path. The crossover filter's coefficient limits, its reset on non-finite input, the
 * decibel-to-gain mapping and the rate before prepare are tested directly. Many cases build a
 * fresh processor so their settings are in place before prepareToPlay and nothing carries over
 * between cases.
 */
#include "ProcessorFixture.h"

#include "processor/CrossoverFilter.h"

using namespace testsignals;
namespace id = ParameterIds;

namespace
{
    struct Setting
    {
        const char* parameter;
        float value;
    };

    struct SettledCase
    {
        const char* name;
        std::vector<Setting> settings;
        // Maps one input sample pair to the output pair the settings should produce.
        std::function<std::pair<float, float> (float left, float right)> expected;
    };

    // l = mid + side and r = mid − side; for example, l = 0.6 and r = 0.2 give mid 0.4 and side
    // 0.2.
    float mid (float l, float r) { return (l + r) * 0.5f; }
    float side (float l, float r) { return (l - r) * 0.5f; }
}

class StereoEngineTest : public ProcessorFixture {};

TEST_F (StereoEngineTest, NeutralSettingsPassTheInputThroughBitExact)
{
    prepare();
    const auto input = noise (2, 4096);
    const auto output = process (input);

    // memcmp demands identical bits, not just values within a tolerance.
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ (0, std::memcmp (input.getReadPointer (c), output.getReadPointer (c), sizeof (float) * 4096)) << "channel " << c;
}

TEST_F (StereoEngineTest, SettledControlsGiveTheirStereoResult)
{
    // Worked values: output −6 dB is a gain of 10^(−6/20) = 10^−0.3 ≈ 0.501; mono after balance
    // −100 averages l with a silenced right, giving l/2 on both sides; power off passes the dry
    // input even with width 0 and −18 dB set.
    const std::vector<SettledCase> cases {
        { "width 0 folds to mono", { { id::width, 0.0f } },
          [] (float l, float r) { return std::pair { mid (l, r), mid (l, r) }; } },
        { "width 200 doubles the side", { { id::width, 200.0f } },
          [] (float l, float r) { return std::pair { mid (l, r) + 2 * side (l, r), mid (l, r) - 2 * side (l, r) }; } },
        { "balance +100 silences the left", { { id::balance, 100.0f } },
          [] (float, float r) { return std::pair { 0.0f, r }; } },
        { "balance -100 silences the right", { { id::balance, -100.0f } },
          [] (float l, float) { return std::pair { l, 0.0f }; } },
        { "balance +50 halves the left", { { id::balance, 50.0f } },
          [] (float l, float r) { return std::pair { 0.5f * l, r }; } },
        { "side solo", { { id::sideMonitor, 1.0f } },
          [] (float l, float r) { return std::pair { side (l, r), -side (l, r) }; } },
        { "mono", { { id::mono, 1.0f } },
          [] (float l, float r) { return std::pair { mid (l, r), mid (l, r) }; } },
        { "mono after balance", { { id::mono, 1.0f }, { id::balance, -100.0f } },
          [] (float l, float) { return std::pair { 0.5f * l, 0.5f * l }; } },
        { "side solo wins over mono", { { id::mono, 1.0f }, { id::sideMonitor, 1.0f } },
          [] (float l, float r) { return std::pair { side (l, r), -side (l, r) }; } },
        { "swap", { { id::swapLR, 1.0f } },
          [] (float l, float r) { return std::pair { r, l }; } },
        { "invert left", { { id::invertL, 1.0f } },
          [] (float l, float r) { return std::pair { -l, r }; } },
        { "invert both then swap", { { id::invertL, 1.0f }, { id::invertR, 1.0f }, { id::swapLR, 1.0f } },
          [] (float l, float r) { return std::pair { -r, -l }; } },
        { "output -6 dB", { { id::output, -6.0f } },
          [] (float l, float r) { const auto g = std::pow (10.0f, -0.3f); return std::pair { l * g, r * g }; } },
        { "output +12 dB with width 0", { { id::output, 12.0f }, { id::width, 0.0f } },
          [] (float l, float r) { const auto g = std::pow (10.0f, 0.6f); return std::pair { mid (l, r) * g, mid (l, r) * g }; } },
        { "power off is the dry input", { { id::power, 0.0f }, { id::width, 0.0f }, { id::output, -18.0f } },
          [] (float l, float r) { return std::pair { l, r }; } },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        TarvelAudioProcessor fresh;
        // Parameters are set before prepareToPlay, so the single block is compared against settled
        // values with no ramp in between.
        for (const auto& setting : testCase.settings)
            fresh.setParameterValue (setting.parameter, setting.value);

        fresh.setRateAndBufferSizeDetails (sampleRate, blockSize);
        fresh.prepareToPlay (sampleRate, blockSize);

        const auto input = noise (2, blockSize, 0.5f, 7);
        auto output = input;
        juce::MidiBuffer midi;
        fresh.processBlock (output, midi);

        for (int n = 0; n < blockSize; ++n)
        {
            const auto [left, right] = testCase.expected (input.getSample (0, n), input.getSample (1, n));
            // The 1e-6 tolerance allows for float rounding in the mid/side arithmetic.
            ASSERT_NEAR (left, output.getSample (0, n), 1.0e-6f) << "sample " << n;
            ASSERT_NEAR (right, output.getSample (1, n), 1.0e-6f) << "sample " << n;
        }
    }
}

TEST_F (StereoEngineTest, ControlsRampOverTheirRampTime)
{
    prepare();
    // A right factor of −1 makes the right channel the negated left, so mid is zero and the whole
    // signal is side, which width 0 must silence.
    const auto input = sine (1000.0, sampleRate, 2048, 0.5f, -1.0f);   // side only

    const auto output = process (input, blockSize, [this] (int block) {
        if (block == 0)
            set (id::width, 0.0f);
    });

    // Width ramps over 0.02 s = 960 samples: moving part-way at first, fully mono from then on.
    const auto rampSteps = 960;
    // At sample 100 the ramp is part-way: the output is smaller than the input but not yet zero.
    EXPECT_GT (std::abs (output.getSample (0, 100)), 1.0e-4f);
    EXPECT_LT (std::abs (output.getSample (0, 100)), std::abs (input.getSample (0, 100)));
    // With a 960-step ramp the target is reached at index 959, and from there the output stays at
    // zero.
    for (int n = rampSteps - 1; n < 2048; ++n)
        ASSERT_NEAR (0.0f, output.getSample (0, n), 1.0e-6f) << "sample " << n;
}

TEST_F (StereoEngineTest, PowerFadesToTheDryInputThenBypassesExactly)
{
    // Width 0 is set before prepare so the processed output differs from the input, which makes
    // the fade visible.
    set (id::width, 0.0f);
    prepare();
    const auto input = noise (2, 8 * blockSize, 0.5f, 3);

    const auto output = process (input, blockSize, [this] (int block) {
        if (block == 1)
            set (id::power, 0.0f);
    });

    // 15 ms at 48 kHz is 720 samples: after that the output is the dry input.
    const auto fadeEnd = blockSize + 720;
    // Ten samples into the fade the output is still not the dry input.
    EXPECT_NE (input.getSample (0, blockSize + 10), output.getSample (0, blockSize + 10));
    for (int c = 0; c < 2; ++c)
        for (int n = fadeEnd; n < output.getNumSamples(); ++n)
            ASSERT_EQ (input.getSample (c, n), output.getSample (c, n)) << "channel " << c << " sample " << n;

    // Once bypassed, the meters report silence and zero correlation rather than the levels of the
    // dry signal passing through.
    EXPECT_EQ (OutputMeter::silenceDb, processor.getOutputLevelLeftDb());
    EXPECT_EQ (0.0f, processor.getCorrelation());
}

TEST_F (StereoEngineTest, MonoBassRemovesOnlyTheLowSide)
{
    struct Case { double frequency; float sideOnlyDb; float tolerance; };
    // Expected level changes with the crossover at 120 Hz: at the crossover the side loses 6.02 dB
    // (half its amplitude), well below it far more, and at 1 kHz nothing.
    const Case cases[] { { 40.0, -38.3f, 0.5f }, { 120.0, -6.02f, 0.1f }, { 1000.0, 0.0f, 0.02f } };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.frequency);
        for (const auto rightFactor : { -1.0f, 1.0f })
        {
            TarvelAudioProcessor fresh;
            fresh.setParameterValue (id::monoBassEnabled, 1.0f);
            fresh.setParameterValue (id::monoBassFreq, 120.0f);
            fresh.setRateAndBufferSizeDetails (sampleRate, blockSize);
            fresh.prepareToPlay (sampleRate, blockSize);

            // One second of signal, with the level measured on channel 0 over its second half so
            // the filter has settled first.
            const auto numSamples = static_cast<int> (sampleRate);
            auto signal = sine (testCase.frequency, sampleRate, numSamples, 0.5f, rightFactor);
            const auto inputDb = rmsDb (signal, 0, numSamples / 2, numSamples / 2);

            juce::MidiBuffer midi;
            fresh.processBlock (signal, midi);
            const auto changeDb = rmsDb (signal, 0, numSamples / 2, numSamples / 2) - inputDb;

            // A factor of −1 gives a side-only signal; +1 gives a mid-only one, which must pass
            // unchanged.
            if (rightFactor < 0.0f)
                EXPECT_NEAR (testCase.sideOnlyDb, changeDb, testCase.tolerance) << "side-only signal";
            else
                EXPECT_NEAR (0.0, changeDb, 1.0e-4) << "mid-only signal";
        }
    }
}

TEST (CrossoverFilterTest, CutoffIsKeptWithinItsLimits)
{
    struct Case { const char* name; float cutoff; double rate; float actsAs; double actsAsRate; };
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // The cutoff is kept within 30 Hz to 1 kHz and at most 0.4 × rate, so 400 Hz at an 800 Hz rate
    // becomes 320. A non-finite cutoff becomes 120 Hz, and a non-finite rate or a rate of 1
    // becomes 44.1 kHz. At a rate of 20, 0.4 × 20 = 8 falls below 30, and 30 wins.
    const Case cases[] {
        { "400 Hz at an 800 Hz rate acts as 0.4 fs", 400.0f, 800.0, 320.0f, 800.0 },
        { "never above 1 kHz", 5000.0f, 48000.0, 1000.0f, 48000.0 },
        { "never below 30 Hz", 10.0f, 48000.0, 30.0f, 48000.0 },
        { "a non-finite cutoff is 120 Hz", nan, 48000.0, 120.0f, 48000.0 },
        { "a bad rate is 44.1 kHz", 120.0f, std::numeric_limits<double>::infinity(), 120.0f, 44100.0 },
        { "a rate of 1 is 44.1 kHz", 120.0f, 1.0, 120.0f, 44100.0 },
        { "upper limit never below 30 Hz", 400.0f, 20.0, 30.0f, 20.0 },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        const auto got = CrossoverFilter::computeCoefficients (testCase.cutoff, testCase.rate);
        const auto want = CrossoverFilter::computeCoefficients (testCase.actsAs, testCase.actsAsRate);
        // Each case must give exactly the coefficients of its equivalent in-range case.
        EXPECT_EQ (want.a1, got.a1);
        EXPECT_EQ (want.a2, got.a2);
        EXPECT_EQ (want.a3, got.a3);
        EXPECT_TRUE (std::isfinite (got.a1) && std::isfinite (got.a2) && std::isfinite (got.a3));
    }
}

TEST (CrossoverFilterTest, NonFiniteInputResetsTheStagesAndGivesSilence)
{
    CrossoverFilter filter;
    filter.setCoefficients (CrossoverFilter::computeCoefficients (120.0f, 48000.0));

    // A hundred samples of 0.5 charge the first stage's state so its reset can be seen.
    for (int n = 0; n < 100; ++n)
        filter.process (0.5f);
    ASSERT_NE (0.0f, filter.getStage (0).ic1eq);

    // The first stage resets and passes silence on; the second keeps running on that.
    const auto secondStageBefore = filter.getStage (1);
    EXPECT_TRUE (std::isfinite (filter.process (std::numeric_limits<float>::infinity())));
    EXPECT_EQ (0.0f, filter.getStage (0).ic1eq);
    EXPECT_EQ (0.0f, filter.getStage (0).ic2eq);
    EXPECT_NE (secondStageBefore.ic1eq, filter.getStage (1).ic1eq);
    EXPECT_TRUE (std::isfinite (filter.getStage (1).ic1eq));

    // A sum that overflows to infinity is caught the same way.
    EXPECT_TRUE (std::isfinite (filter.process (std::numeric_limits<float>::max())));
    // After the overflow, ordinary input still gives finite output.
    EXPECT_TRUE (std::isfinite (filter.process (0.5f)));
}

TEST_F (StereoEngineTest, NonFiniteInputIsSilencedOnlyOnTheProcessingPath)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    for (const bool powerOn : { true, false })
    {
        SCOPED_TRACE (powerOn ? "power on" : "power off");
        TarvelAudioProcessor fresh;
        fresh.setParameterValue (id::power, powerOn ? 1.0f : 0.0f);
        fresh.setParameterValue (id::monoBassEnabled, 1.0f);
        fresh.setParameterValue (id::width, 150.0f);
        fresh.setRateAndBufferSizeDetails (sampleRate, blockSize);
        fresh.prepareToPlay (sampleRate, blockSize);

        auto buffer = noise (2, blockSize);
        buffer.setSample (0, 10, nan);
        buffer.setSample (1, 20, std::numeric_limits<float>::infinity());
        juce::MidiBuffer midi;
        fresh.processBlock (buffer, midi);

        // With power on, every output sample and both meters must be finite.
        if (powerOn)
        {
            for (int c = 0; c < 2; ++c)
                for (int n = 0; n < blockSize; ++n)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (c, n))) << "channel " << c << " sample " << n;
            EXPECT_TRUE (std::isfinite (fresh.getOutputLevelLeftDb()));
            EXPECT_TRUE (std::isfinite (fresh.getCorrelation()));
        }
        else
        {
            // With power off, the bypass passes NaN and infinity through unchanged.
            EXPECT_TRUE (std::isnan (buffer.getSample (0, 10)));
            EXPECT_TRUE (std::isinf (buffer.getSample (1, 20)));
        }
    }
}

TEST_F (StereoEngineTest, MonoLayoutOnlyHearsInvertLeftOutputAndPower)
{
    useMonoLayout();
    set (id::width, 0.0f);
    set (id::balance, 100.0f);
    set (id::monoBassEnabled, 1.0f);
    set (id::mono, 1.0f);
    set (id::sideMonitor, 1.0f);
    set (id::swapLR, 1.0f);
    set (id::invertR, 1.0f);
    set (id::invertL, 1.0f);
    // Every other control is set away from neutral to show the mono layout ignores it; only invert
    // left, output and power take effect.
    set (id::output, -6.0f);
    prepare();

    const auto input = noise (1, 2048);
    const auto output = process (input);
    const auto gain = std::pow (10.0f, -0.3f);

    for (int n = 0; n < 2048; ++n)
        ASSERT_NEAR (-input.getSample (0, n) * gain, output.getSample (0, n), 1.0e-6f) << "sample " << n;

    // A mono signal is fully correlated with itself.
    EXPECT_GT (processor.getCorrelation(), 0.99f);
}

TEST_F (StereoEngineTest, EmptyBlocksChangeNothing)
{
    prepare();
    auto signal = noise (2, blockSize);
    juce::MidiBuffer midi;
    processor.processBlock (signal, midi);

    const auto left = processor.getOutputLevelLeftDb();
    const auto correlation = processor.getCorrelation();

    // A block with zero samples and a block with zero channels must leave both meters as they
    // were.
    juce::AudioBuffer<float> noSamples (2, 0);
    processor.processBlock (noSamples, midi);

    juce::AudioBuffer<float> noChannels (0, blockSize);
    processor.processBlock (noChannels, midi);

    EXPECT_EQ (left, processor.getOutputLevelLeftDb());
    EXPECT_EQ (correlation, processor.getCorrelation());
}

TEST (OutputGainTest, DecibelsMapToGain)
{
    EXPECT_EQ (1.0f, StereoEngine::outputDbToGain (0.0f));
    // NaN maps to unity gain, and −100 dB maps to exactly 0 rather than 1e-5.
    EXPECT_EQ (1.0f, StereoEngine::outputDbToGain (std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ (0.0f, StereoEngine::outputDbToGain (-100.0f));
    EXPECT_NEAR (0.5012f, StereoEngine::outputDbToGain (-6.0f), 1.0e-4f);
    EXPECT_NEAR (3.981f, StereoEngine::outputDbToGain (12.0f), 1.0e-3f);
}

TEST (StereoEngineSampleRateTest, BeforePrepareTheRateIs44100)
{
    TarvelAudioProcessor processor;
    EXPECT_EQ (44100.0, processor.getEngine().getSampleRate());

    // A rate of 0 is not taken, so the engine keeps 44100.
    processor.prepareToPlay (0.0, 512);
    EXPECT_EQ (44100.0, processor.getEngine().getSampleRate());
}
