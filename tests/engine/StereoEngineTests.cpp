/*
 * Checks the stereo engine, its crossover filter, output meter and gain mapping against values
 * that can be worked out by hand. Most tests use the fixture: they set `parameters` or a local
 * `EngineParameters`, call `prepare`, then run a signal through `process` or `processSettled` and
 * compare samples or RMS levels in dB. Tests that change a control mid-stream pass a callback that
 * gets each block index, so a change lands on a known block boundary. The crossover tests drive
 * `CrossoverFilter` directly and inspect its stage states and coefficients. The meter, gain and
 * sample-rate tests build a `StereoEngine` without the fixture.
 */
#include "EngineFixture.h"

#include "engine/CrossoverFilter.h"

#include <cstring>
#include <limits>
#include <string>

using namespace testsignals;

namespace
{
    // One table row: the settings change to apply, and the output pair that each input sample pair
    // must give once every ramp has finished.
    struct SettledCase
    {
        const char* name;
        std::function<void (EngineParameters&)> settings;
        std::function<std::pair<float, float> (float left, float right)> expected;
    };

    // With this half scaling, l = mid + side and r = mid - side, so a case can rebuild its
    // channels as mid ± k·side.
    float mid (float l, float r) { return (l + r) * 0.5f; }
    float side (float l, float r) { return (l - r) * 0.5f; }
}

class StereoEngineTest : public EngineFixture {};

// With default parameters the engine must not touch a single bit, so the test compares raw bytes
// with memcmp rather than a tolerance.
TEST_F (StereoEngineTest, NeutralSettingsPassTheInputThroughBitExact)
{
    prepare();
    const auto input = noise (2, 4096);
    const auto output = process (input);

    for (int c = 0; c < 2; ++c)
        EXPECT_EQ (0, std::memcmp (input.getReadPointer (c), output.getReadPointer (c), sizeof (float) * 4096)) << "channel " << c;
}

TEST_F (StereoEngineTest, SettledControlsGiveTheirStereoResult)
{
    // Worked examples: balance -100 zeroes the right before mono sums, so mono gives (l + 0) / 2 =
    // 0.5·l on both sides. Swapping after inverting both gives (-r, -l). -6 dB is 10^(-6/20) =
    // 10^-0.3 ≈ 0.501, and +12 dB is 10^0.6 ≈ 3.98. With power off, the width and gain settings
    // must have no effect.
    const std::vector<SettledCase> cases {
        { "width 0 folds to mono", [] (EngineParameters& p) { p.width = 0.0f; },
          [] (float l, float r) { return std::pair { mid (l, r), mid (l, r) }; } },
        { "width 200 doubles the side", [] (EngineParameters& p) { p.width = 200.0f; },
          [] (float l, float r) { return std::pair { mid (l, r) + 2 * side (l, r), mid (l, r) - 2 * side (l, r) }; } },
        { "balance +100 silences the left", [] (EngineParameters& p) { p.balance = 100.0f; },
          [] (float, float r) { return std::pair { 0.0f, r }; } },
        { "balance -100 silences the right", [] (EngineParameters& p) { p.balance = -100.0f; },
          [] (float l, float) { return std::pair { l, 0.0f }; } },
        { "balance +50 halves the left", [] (EngineParameters& p) { p.balance = 50.0f; },
          [] (float l, float r) { return std::pair { 0.5f * l, r }; } },
        { "side solo", [] (EngineParameters& p) { p.sideMonitor = true; },
          [] (float l, float r) { return std::pair { side (l, r), -side (l, r) }; } },
        { "mono", [] (EngineParameters& p) { p.mono = true; },
          [] (float l, float r) { return std::pair { mid (l, r), mid (l, r) }; } },
        { "mono after balance", [] (EngineParameters& p) { p.mono = true; p.balance = -100.0f; },
          [] (float l, float) { return std::pair { 0.5f * l, 0.5f * l }; } },
        { "side solo wins over mono", [] (EngineParameters& p) { p.mono = true; p.sideMonitor = true; },
          [] (float l, float r) { return std::pair { side (l, r), -side (l, r) }; } },
        { "swap", [] (EngineParameters& p) { p.swapLR = true; },
          [] (float l, float r) { return std::pair { r, l }; } },
        { "invert left", [] (EngineParameters& p) { p.invertL = true; },
          [] (float l, float r) { return std::pair { -l, r }; } },
        { "invert both then swap", [] (EngineParameters& p) { p.invertL = p.invertR = p.swapLR = true; },
          [] (float l, float r) { return std::pair { -r, -l }; } },
        { "output -6 dB", [] (EngineParameters& p) { p.outputDb = -6.0f; },
          [] (float l, float r) { const auto g = std::pow (10.0f, -0.3f); return std::pair { l * g, r * g }; } },
        { "output +12 dB with width 0", [] (EngineParameters& p) { p.outputDb = 12.0f; p.width = 0.0f; },
          [] (float l, float r) { const auto g = std::pow (10.0f, 0.6f); return std::pair { mid (l, r) * g, mid (l, r) * g }; } },
        { "power off is the dry input", [] (EngineParameters& p) { p.power = false; p.width = 0.0f; p.outputDb = -18.0f; },
          [] (float l, float r) { return std::pair { l, r }; } },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        EngineParameters settings;
        testCase.settings (settings);

        // Seed 7 gives every case the same noise, so a failure can be reproduced sample for
        // sample.
        const auto input = noise (2, blockSize, 0.5f, 7);
        const auto output = processSettled (settings, input);

        for (int n = 0; n < blockSize; ++n)
        {
            const auto [left, right] = testCase.expected (input.getSample (0, n), input.getSample (1, n));
            // ASSERT stops at the first wrong sample, so one broken case does not flood the log
            // with a whole block of failures.
            ASSERT_NEAR (left, output.getSample (0, n), 1.0e-6f) << "sample " << n;
            ASSERT_NEAR (right, output.getSample (1, n), 1.0e-6f) << "sample " << n;
        }
    }
}

TEST_F (StereoEngineTest, ControlsRampOverTheirRampTime)
{
    prepare();
    // A right factor of -1 makes the right channel the negated left, so mid is zero and only side
    // remains; width 0 must therefore ramp the output to silence.
    const auto input = sine (1000.0, sampleRate, 2048, 0.5f, -1.0f);   // side only

    // The width change happens on block 0, so the ramp starts at sample 0 and its end falls at a
    // known sample.
    const auto output = process (input, blockSize, [this] (int block) {
        if (block == 0)
            parameters.width = 0.0f;
    });

    // Width ramps over 0.02 s = 960 samples: moving part-way at first, fully mono from then on.
    const auto rampSteps = 960;
    // At sample 100, about a tenth of the way through the ramp, the output must be smaller than
    // the input but not yet zero.
    EXPECT_GT (std::abs (output.getSample (0, 100)), 1.0e-4f);
    EXPECT_LT (std::abs (output.getSample (0, 100)), std::abs (input.getSample (0, 100)));
    // The ramp takes 960 steps, so the last step lands on index 959; from there on every sample
    // must be silent.
    for (int n = rampSteps - 1; n < 2048; ++n)
        ASSERT_NEAR (0.0f, output.getSample (0, n), 1.0e-6f) << "sample " << n;
}

TEST_F (StereoEngineTest, PowerFadesToTheDryInputThenBypassesExactly)
{
    // Width 0 makes the powered output differ from the input, so the fade out to the dry signal
    // can be seen.
    parameters.width = 0.0f;
    prepare();
    const auto input = noise (2, 8 * blockSize, 0.5f, 3);

    const auto output = process (input, blockSize, [this] (int block) {
        if (block == 1)
            parameters.power = false;
    });

    // 15 ms at 48 kHz is 720 samples: after that the output is the dry input.
    const auto fadeEnd = blockSize + 720;
    // Ten samples into the fade the output is still a mix, so it must not yet equal the dry input.
    EXPECT_NE (input.getSample (0, blockSize + 10), output.getSample (0, blockSize + 10));
    for (int c = 0; c < 2; ++c)
        for (int n = fadeEnd; n < output.getNumSamples(); ++n)
            ASSERT_EQ (input.getSample (c, n), output.getSample (c, n)) << "channel " << c << " sample " << n;

    // The test expects a bypassed engine to show silence on the level meter and 0 on the
    // correlation meter, not the last measured values.
    EXPECT_EQ (OutputMeter::silenceDb, engine.getMeter().getLevelLeftDb());
    EXPECT_EQ (0.0f, engine.getMeter().getCorrelation());
}

TEST_F (StereoEngineTest, MonoBassRemovesOnlyTheLowSide)
{
    struct Case { double frequency; float sideOnlyDb; float tolerance; };
    // At the 120 Hz cutoff a side-only tone loses 6.02 dB, half its amplitude (20·log10 0.5). Well
    // below the cutoff it loses far more, and above it nothing. Each case gives the expected
    // change and its tolerance.
    const Case cases[] { { 40.0, -38.3f, 0.5f }, { 120.0, -6.02f, 0.1f }, { 1000.0, 0.0f, 0.02f } };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.frequency);
        // A right factor of -1 gives a side-only signal and +1 a mid-only signal. The mid-only
        // signal must keep its level at every frequency.
        for (const auto rightFactor : { -1.0f, 1.0f })
        {
            EngineParameters settings;
            settings.monoBassEnabled = true;
            settings.monoBassFreq = 120.0f;

            const auto numSamples = static_cast<int> (sampleRate);
            const auto input = sine (testCase.frequency, sampleRate, numSamples, 0.5f, rightFactor);
            // Level is measured over the second half second only, so the filter's start-up
            // transient is left out.
            const auto inputDb = rmsDb (input, 0, numSamples / 2, numSamples / 2);
            const auto signal = processSettled (settings, input);
            const auto changeDb = rmsDb (signal, 0, numSamples / 2, numSamples / 2) - inputDb;

            if (rightFactor < 0.0f)
                EXPECT_NEAR (testCase.sideOnlyDb, changeDb, testCase.tolerance) << "side-only signal";
            else
                EXPECT_NEAR (0.0, changeDb, 1.0e-4) << "mid-only signal";
        }
    }
}

namespace
{
    /** A sine in the right channel only, the left silent: a source panned hard right. */
    Signal hardRightSine (double frequency, double rate, int numSamples)
    {
        // A right factor of 1 writes the same sine to both channels; the loop below then zeroes
        // the left.
        auto signal = sine (frequency, rate, numSamples, 0.5f, 1.0f);
        for (int n = 0; n < numSamples; ++n)
            signal.setSample (0, n, 0.0f);
        return signal;
    }
}

TEST_F (StereoEngineTest, MonoBassKeepsTheImageAboveItsCutoff)
{
    // The left output relative to the right once settled: at most maxDb above the cutoff;
    // below it the source is centred, both outputs within 0.5 dB of each other.
    struct Case { float cutoff; double frequency; double maxDb; bool centred; };
    // Each cutoff is tested at 2, 4 and 8 times its frequency, with looser bounds nearer the
    // cutoff. Below the cutoff, a hard-right source with l = 0, r = s has mid = s/2 and side =
    // -s/2; removing the side leaves s/2 in both outputs, so their levels are equal.
    const Case cases[] {
        { 120.0f, 240.0, -29.0, false }, { 120.0f, 480.0, -50.0, false }, { 120.0f, 960.0, -70.0, false },
        { 60.0f, 120.0, -29.0, false },  { 60.0f, 240.0, -50.0, false },  { 60.0f, 480.0, -70.0, false },
        { 240.0f, 480.0, -29.0, false }, { 240.0f, 960.0, -50.0, false }, { 240.0f, 1920.0, -70.0, false },
        { 120.0f, 30.0, 0.0, true },     { 60.0f, 15.0, 0.0, true },      { 240.0f, 60.0, 0.0, true },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (std::to_string (testCase.frequency) + " Hz at a " + std::to_string (testCase.cutoff) + " Hz cutoff");
        EngineParameters settings;
        settings.monoBassEnabled = true;
        settings.monoBassFreq = testCase.cutoff;

        const auto second = static_cast<int> (sampleRate);
        // Two seconds are processed and only the second is measured, so transients have died away.
        const auto signal = processSettled (settings, hardRightSine (testCase.frequency, sampleRate, 2 * second));

        const auto leftRelativeToRight = rmsDb (signal, 0, second, second) - rmsDb (signal, 1, second, second);
        if (testCase.centred)
            EXPECT_NEAR (0.0, leftRelativeToRight, 0.5);
        else
            EXPECT_LE (leftRelativeToRight, testCase.maxDb);
    }
}

TEST_F (StereoEngineTest, MonoBassLeavesAMidOnlySignalAtItsLevelAtEveryFrequency)
{
    for (const auto frequency : { 20.0, 45.0, 90.0, 120.0, 160.0, 400.0, 2000.0, 9000.0, 18000.0 })
    {
        SCOPED_TRACE (frequency);
        EngineParameters settings;
        // The cutoff is left at its default, and the frequencies span from far below to far above
        // it.
        settings.monoBassEnabled = true;

        const auto second = static_cast<int> (sampleRate);
        const auto input = sine (frequency, sampleRate, 2 * second, 0.5f, 1.0f);
        const auto inputDb = rmsDb (input, 0, second, second);
        const auto signal = processSettled (settings, input);

        // A mid-only signal passes the crossover's mid path unchanged in level, so each output
        // channel must be within 0.01 dB of the input.
        for (int c = 0; c < 2; ++c)
            EXPECT_NEAR (inputDb, rmsDb (signal, c, second, second), 0.01) << "channel " << c;
    }
}

TEST_F (StereoEngineTest, SwitchingMonoBassMidStreamNeverOvershoots)
{
    // Music-like material: tones across the range, each panned and phased its own way. Every
    // frequency is a multiple of 4 Hz, so each quarter second repeats and settled windows of
    // whole quarters hold the same peaks.
    struct Tone { double frequency; float left, right; double phase; };
    // The left and right weights differ in size and sometimes in sign, so each tone has its own
    // mix of mid and side.
    const Tone tones[] { { 52.0, 0.30f, 0.10f, 0.0 }, { 108.0, 0.05f, 0.25f, 1.0 }, { 220.0, 0.15f, -0.10f, 2.0 },
                         { 440.0, 0.10f, 0.12f, 0.5 }, { 1100.0, 0.08f, 0.02f, 1.5 }, { 3300.0, 0.01f, 0.06f, 3.0 } };

    const auto quarter = static_cast<int> (sampleRate / 4);
    Signal input (2, 12 * quarter);
    for (int n = 0; n < input.getNumSamples(); ++n)
    {
        float left = 0.0f, right = 0.0f;
        for (const auto& tone : tones)
        {
            const auto value = static_cast<float> (std::sin (twoPi * tone.frequency * n / sampleRate + tone.phase));
            left += tone.left * value;
            right += tone.right * value;
        }
        input.setSample (0, n, left);
        input.setSample (1, n, right);
    }

    // Integer division puts each switch on the block that holds the 4th or 8th quarter boundary,
    // or just before it if the block size does not divide a quarter.
    const auto onBlock = 4 * quarter / blockSize, offBlock = 8 * quarter / blockSize;
    prepare();
    const auto output = process (input, blockSize, [&] (int block) {
        if (block == onBlock)
            parameters.monoBassEnabled = true;
        if (block == offBlock)
            parameters.monoBassEnabled = false;
    });

    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < output.getNumSamples(); ++n)
            ASSERT_TRUE (std::isfinite (output.getSample (c, n))) << "channel " << c << " sample " << n;

    // Returns the largest absolute sample over both channels in [start, end).
    const auto peak = [&output] (int start, int end) {
        auto result = 0.0f;
        for (int c = 0; c < 2; ++c)
            for (int n = start; n < end; ++n)
                result = std::max (result, std::abs (output.getSample (c, n)));
        return result;
    };

    // Settled windows of two whole quarters each, clear of the 25 ms ramps.
    const auto oneDb = std::pow (10.0f, 0.05f);
    const auto settledOff = peak (quarter, 3 * quarter);
    const auto settledOn = peak (5 * quarter, 7 * quarter);
    const auto settledOffAgain = peak (9 * quarter, 11 * quarter);
    // The transition window runs from the switch block through the next whole quarter, covering
    // the 25 ms ramp. Its peak may exceed the larger settled peak on either side by at most 1 dB.
    EXPECT_LE (peak (onBlock * blockSize, 5 * quarter), std::max (settledOff, settledOn) * oneDb) << "switching on";
    EXPECT_LE (peak (offBlock * blockSize, 9 * quarter), std::max (settledOn, settledOffAgain) * oneDb) << "switching off";
}

TEST (CrossoverFilterTest, CutoffIsKeptWithinItsLimits)
{
    struct Case { const char* name; float cutoff; double rate; float actsAs; double actsAsRate; };
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // The cases show the cutoff clamped to at least 30 Hz and at most 1 kHz and 0.4 times the
    // rate, with the upper limit never below 30. A non-finite cutoff falls back to 120 Hz, and an
    // infinite rate or a rate of 1 to 44.1 kHz. For example, 400 Hz at an 800 Hz rate is capped at
    // 0.4 × 800 = 320 Hz, and at a 20 Hz rate 0.4 × 20 = 8 Hz is raised to 30.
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
        // The coefficients are compared with exact equality, which only holds if the limited input
        // gives exactly the same coefficients as the expected one.
        const auto got = CrossoverFilter::computeCoefficients (testCase.cutoff, testCase.rate);
        const auto want = CrossoverFilter::computeCoefficients (testCase.actsAs, testCase.actsAsRate);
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

    // A hundred samples of constant input make the integrator states non-zero, so a reset to zero
    // can be seen.
    for (int n = 0; n < 100; ++n)
    {
        filter.processSide (0.5f);
        filter.processMid (0.5f);
    }
    ASSERT_NE (0.0f, filter.getSideStage (0).ic1eq);
    ASSERT_NE (0.0f, filter.getMidStage().ic1eq);

    // The first stage resets and passes silence on; the second keeps running on that.
    // The mid stage is untouched by what happens to the side.
    const auto secondStageBefore = filter.getSideStage (1);
    const auto midStageBefore = filter.getMidStage();
    // The infinite input must leave the output finite and zero both states of the first side
    // stage. The second stage must still update, here on the silence it is fed.
    EXPECT_TRUE (std::isfinite (filter.processSide (std::numeric_limits<float>::infinity())));
    EXPECT_EQ (0.0f, filter.getSideStage (0).ic1eq);
    EXPECT_EQ (0.0f, filter.getSideStage (0).ic2eq);
    EXPECT_NE (secondStageBefore.ic1eq, filter.getSideStage (1).ic1eq);
    EXPECT_TRUE (std::isfinite (filter.getSideStage (1).ic1eq));
    EXPECT_EQ (midStageBefore.ic1eq, filter.getMidStage().ic1eq);

    // The mid stage resets on its own, and leaves the side stages alone.
    const auto sideStageBefore = filter.getSideStage (1);
    // A NaN on the mid input gives exactly 0 and resets only the mid stage's states.
    EXPECT_EQ (0.0f, filter.processMid (std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ (0.0f, filter.getMidStage().ic1eq);
    EXPECT_EQ (0.0f, filter.getMidStage().ic2eq);
    EXPECT_EQ (sideStageBefore.ic1eq, filter.getSideStage (1).ic1eq);

    // A sum that overflows to infinity is caught the same way.
    EXPECT_TRUE (std::isfinite (filter.processSide (std::numeric_limits<float>::max())));
    // The sample after each overflowing input must be finite too, so the reset has not left state
    // that goes bad.
    EXPECT_TRUE (std::isfinite (filter.processSide (0.5f)));
    EXPECT_TRUE (std::isfinite (filter.processMid (std::numeric_limits<float>::max())));
    EXPECT_TRUE (std::isfinite (filter.processMid (0.5f)));
}

TEST (CrossoverFilterTest, ARunGivesExactlyWhatSampleBySampleProcessingGives)
{
    // Runs of every length the pipelining treats differently, with coefficients moving per
    // sample, and once with an infinity that sends the run down the checked path.
    struct Case { const char* name; int count; int infiniteAt; };
    // Lengths 1, 2, 3 and 128 each reach different pipelining paths. Infinity at index 40 or at
    // the last index sends the run down the checked path at different points.
    const Case cases[] {
        { "one sample", 1, -1 }, { "two samples", 2, -1 }, { "three samples", 3, -1 },
        { "a whole chunk", 128, -1 }, { "an infinity mid-run", 128, 40 }, { "an infinity last", 3, 2 },
    };

    Random random (7);
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        std::vector<float> mid ((size_t) testCase.count), side ((size_t) testCase.count);
        std::vector<CrossoverCoefficients> coefficients ((size_t) testCase.count);
        for (size_t n = 0; n < mid.size(); ++n)
        {
            mid[n] = random.nextFloat() - 0.5f;
            side[n] = random.nextFloat() - 0.5f;
            // The cutoff steps up 2 Hz per sample, from 60 Hz to 314 Hz at index 127, so each
            // sample uses different coefficients.
            coefficients[n] = CrossoverFilter::computeCoefficients (60.0f + 2.0f * (float) n, 48000.0);
        }
        if (testCase.infiniteAt >= 0)
            side[(size_t) testCase.infiniteAt] = std::numeric_limits<float>::infinity();

        CrossoverFilter byRun, bySample;
        for (auto* filter : { &byRun, &bySample })
        {
            // Both filters warm up identically at 90 Hz, so they start the comparison from the
            // same non-zero state.
            filter->setCoefficients (CrossoverFilter::computeCoefficients (90.0f, 48000.0));
            for (int n = 0; n < 50; ++n)
            {
                filter->processSide (0.3f);
                filter->processMid (-0.2f);
            }
        }

        std::vector<float> allPassedMid (mid.size()), highPassedSide (mid.size());
        std::vector<int> alongside;
        // The first callback supplies each sample's coefficients; the second records each index it
        // is called with.
        byRun.processRun (mid.data(), side.data(), allPassedMid.data(), highPassedSide.data(), testCase.count,
                          [&] (int n) { return coefficients[(size_t) n]; }, [&] (int n) { alongside.push_back (n); });

        for (size_t n = 0; n < mid.size(); ++n)
        {
            bySample.setCoefficients (coefficients[n]);
            // EXPECT_EQ demands bit-identical results: the run must do exactly the same float
            // operations, in the same order, as the per-sample calls.
            EXPECT_EQ (bySample.processSide (side[n]), highPassedSide[n]) << "side at " << n;
            EXPECT_EQ (bySample.processMid (mid[n]), allPassedMid[n]) << "mid at " << n;
        }

        for (int stage = 0; stage < 2; ++stage)
        {
            EXPECT_EQ (bySample.getSideStage (stage).ic1eq, byRun.getSideStage (stage).ic1eq) << "side stage " << stage;
            EXPECT_EQ (bySample.getSideStage (stage).ic2eq, byRun.getSideStage (stage).ic2eq) << "side stage " << stage;
        }
        EXPECT_EQ (bySample.getMidStage().ic1eq, byRun.getMidStage().ic1eq);
        EXPECT_EQ (bySample.getMidStage().ic2eq, byRun.getMidStage().ic2eq);
        // After the run the filter must hold the coefficients of the last sample.
        EXPECT_EQ (coefficients.back().a1, byRun.getCoefficients().a1);

        // The per-sample callback must be called once for each sample, in index order from 0.
        ASSERT_EQ (mid.size(), alongside.size());
        for (size_t n = 0; n < alongside.size(); ++n)
            EXPECT_EQ ((int) n, alongside[n]);
    }
}

TEST_F (StereoEngineTest, NonFiniteInputIsSilencedOnlyOnTheProcessingPath)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    for (const bool powerOn : { true, false })
    {
        SCOPED_TRACE (powerOn ? "power on" : "power off");
        parameters.power = powerOn;
        parameters.monoBassEnabled = true;
        parameters.width = 150.0f;
        // `prepare` runs inside the loop, so each pass starts fresh with its own power setting.
        prepare();

        auto buffer = noise (2, blockSize);
        buffer.setSample (0, 10, nan);
        // A NaN on the left at sample 10 and an infinity on the right at sample 20 test both
        // channels and both kinds of non-finite value.
        buffer.setSample (1, 20, std::numeric_limits<float>::infinity());
        buffer = process (buffer);

        if (powerOn)
        {
            for (int c = 0; c < 2; ++c)
                for (int n = 0; n < blockSize; ++n)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (c, n))) << "channel " << c << " sample " << n;
            EXPECT_TRUE (std::isfinite (engine.getMeter().getLevelLeftDb()));
            EXPECT_TRUE (std::isfinite (engine.getMeter().getCorrelation()));
        }
        else
        {
            // With power off the engine is bypassed, so the non-finite samples must come through
            // unchanged rather than be silenced.
            EXPECT_TRUE (std::isnan (buffer.getSample (0, 10)));
            EXPECT_TRUE (std::isinf (buffer.getSample (1, 20)));
        }
    }
}

TEST_F (StereoEngineTest, MonoLayoutOnlyHearsInvertLeftOutputAndPower)
{
    // Every stereo control is set to a value that would change a stereo signal. With one channel
    // only invert left and the -6 dB gain may act, giving -x × 0.501.
    parameters.width = 0.0f;
    parameters.balance = 100.0f;
    parameters.monoBassEnabled = parameters.mono = parameters.sideMonitor = true;
    parameters.swapLR = parameters.invertR = parameters.invertL = true;
    parameters.outputDb = -6.0f;
    prepare();

    const auto input = noise (1, 2048);
    const auto output = process (input);
    const auto gain = std::pow (10.0f, -0.3f);

    for (int n = 0; n < 2048; ++n)
        ASSERT_NEAR (-input.getSample (0, n) * gain, output.getSample (0, n), 1.0e-6f) << "sample " << n;

    // A mono signal is fully correlated with itself.
    EXPECT_GT (engine.getMeter().getCorrelation(), 0.99f);
}

TEST (StereoEngineMeterTest, MetersMeasureExactlyWhatTheBlockWrote)
{
    // Block lengths around the engine's chunks: a chunk shorter than the one before it, one
    // sample past a chunk, several chunks. The settings make the output differ from the input.
    EngineParameters settings;
    // Width, balance, mono bass and gain all move the output away from the input, so a meter that
    // read the input would fail.
    settings.width = 160.0f;
    settings.balance = 30.0f;
    settings.monoBassEnabled = true;
    settings.outputDb = -3.0f;

    for (const auto channels : { 2, 1 })
    {
        for (const auto inPlace : { true, false })
        {
            for (const auto numSamples : { 1, 127, 128, 129, 300, 1024 })
            {
                SCOPED_TRACE (std::to_string (channels) + " channel(s), " + (inPlace ? "in place, " : "separate, ")
                              + std::to_string (numSamples) + " samples");
                StereoEngine engine;
                engine.prepare (48000.0, settings);

                const auto input = noise (channels, numSamples);
                // In place, `output` starts as a copy of the input and is both read from and
                // written to. Separately, a zeroed buffer receives the result.
                auto output = inPlace ? input : Signal (channels, numSamples);
                std::vector<const float*> ins;
                std::vector<float*> outs;
                for (int c = 0; c < channels; ++c)
                {
                    ins.push_back (inPlace ? output.getReadPointer (c) : input.getReadPointer (c));
                    outs.push_back (output.getWritePointer (c));
                }

                engine.process (ins.data(), channels, outs.data(), channels, numSamples, settings);

                OutputMeter::Sums sums;
                for (int n = 0; n < numSamples; ++n)
                    sums.add (output.getSample (0, n), output.getSample (channels - 1, n));

                // The reference correlation starts at 1 and takes one smoothing step toward this
                // block's correlation. The test expects a fresh engine to do the same.
                auto correlation = 1.0f;
                correlation += (OutputMeter::blockCorrelation (sums) - correlation)
                               * OutputMeter::smoothingFactor (numSamples, 48000.0);

                EXPECT_EQ (OutputMeter::rmsToDb (OutputMeter::rms (sums.leftSquares, numSamples)),
                           engine.getMeter().getLevelLeftDb());
                EXPECT_EQ (OutputMeter::rmsToDb (OutputMeter::rms (sums.rightSquares, numSamples)),
                           engine.getMeter().getLevelRightDb());
                // Exact equality holds only if the reference repeats the engine's meter arithmetic
                // step for step, including the final clamp to [-1, 1].
                EXPECT_EQ (std::clamp (correlation, -1.0f, 1.0f), engine.getMeter().getCorrelation());
            }
        }
    }
}

TEST_F (StereoEngineTest, EmptyBlocksChangeNothing)
{
    prepare();
    process (noise (2, blockSize));

    const auto left = engine.getMeter().getLevelLeftDb();
    const auto correlation = engine.getMeter().getCorrelation();

    Signal noSamples (2, 0);
    // A block with no samples and a block with no channels must each leave the meters exactly as
    // the previous block left them.
    processInPlace (engine, noSamples, 0, 0, parameters);

    Signal noChannels (0, blockSize);
    processInPlace (engine, noChannels, 0, blockSize, parameters);

    EXPECT_EQ (left, engine.getMeter().getLevelLeftDb());
    EXPECT_EQ (correlation, engine.getMeter().getCorrelation());
}

TEST (OutputGainTest, DecibelsMapToGain)
{
    EXPECT_EQ (1.0f, StereoEngine::outputDbToGain (0.0f));
    // A NaN level gives unity gain, and -100 dB gives exactly 0 rather than a tiny gain. -6 dB is
    // 10^-0.3 ≈ 0.5012 and +12 dB is 10^0.6 ≈ 3.981.
    EXPECT_EQ (1.0f, StereoEngine::outputDbToGain (std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ (0.0f, StereoEngine::outputDbToGain (-100.0f));
    EXPECT_NEAR (0.5012f, StereoEngine::outputDbToGain (-6.0f), 1.0e-4f);
    EXPECT_NEAR (3.981f, StereoEngine::outputDbToGain (12.0f), 1.0e-3f);
}

TEST (StereoEngineSampleRateTest, BeforePrepareTheRateIs44100)
{
    StereoEngine engine;
    EXPECT_EQ (44100.0, engine.getSampleRate());

    // A rate of 0 passed to `prepare` is not accepted, so the rate stays at 44.1 kHz.
    engine.prepare (0.0, {});
    EXPECT_EQ (44100.0, engine.getSampleRate());
}
