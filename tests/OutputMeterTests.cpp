/*
 * Tests the output meter through the processor's left and right levels and its correlation reading
 * after whole blocks of test signals. processBlocks copies the block before each call because
 * processBlock changes its buffer in place, so every repeat starts from the same input. Levels are
 * in decibels with -100 for silence, and the correlation is smoothed from block to block, so tests
 * either run enough blocks for it to settle or check single steps against
 * OutputMeter::smoothingFactor.
 */
#include "ProcessorFixture.h"

using namespace testsignals;

class OutputMeterTest : public ProcessorFixture
{
protected:
    void processBlocks (const juce::AudioBuffer<float>& block, int count)
    {
        juce::MidiBuffer midi;
        for (int i = 0; i < count; ++i)
        {
            auto copy = block;
            processor.processBlock (copy, midi);
        }
    }
};

TEST_F (OutputMeterTest, FullScaleSineReadsMinus3dBAndFullCorrelation)
{
    prepare();
    processBlocks (sine (1000.0, sampleRate, 4800, 1.0f, 1.0f), 20);

    // A sine of amplitude 1 has an RMS of about 0.707, and 20 times log10 of 0.707 is about -3.01
    // dB.
    EXPECT_NEAR (-3.01f, processor.getOutputLevelLeftDb(), 0.01f);
    EXPECT_NEAR (-3.01f, processor.getOutputLevelRightDb(), 0.01f);
    EXPECT_NEAR (1.0f, processor.getCorrelation(), 1.0e-4f);
}

TEST_F (OutputMeterTest, CorrelationFollowsTheSignal)
{
    struct Case { const char* name; float leftAmplitude; float rightFactor; float expected; };
    const Case cases[] {
        { "opposite channels tend to -1", 0.5f, -1.0f, -1.0f },
        { "a silent channel tends to +1, not 0", 0.5f, 0.0f, 1.0f },
        { "silence tends to +1", 0.0f, 0.0f, 1.0f },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        // A separate processor for each case gives every case the same smoothing history.
        TarvelAudioProcessor fresh;
        fresh.prepareToPlay (sampleRate, blockSize);
        juce::MidiBuffer midi;

        // Start from anti-correlation so that drifting up to +1 is visible.
        for (int i = 0; i < 100; ++i)
        {
            auto block = sine (440.0, sampleRate, blockSize, 0.5f, -1.0f);
            fresh.processBlock (block, midi);
        }

        for (int i = 0; i < 200; ++i)
        {
            auto block = sine (440.0, sampleRate, blockSize, testCase.leftAmplitude, testCase.rightFactor);
            fresh.processBlock (block, midi);
        }

        // 200 blocks span many time constants, so the reading ends within 0.001 of its target.
        EXPECT_NEAR (testCase.expected, fresh.getCorrelation(), 1.0e-3f);
    }
}

TEST_F (OutputMeterTest, SilenceReadsMinus100)
{
    prepare();
    juce::AudioBuffer<float> silence (2, blockSize);
    silence.clear();
    processBlocks (silence, 1);

    EXPECT_EQ (-100.0f, processor.getOutputLevelLeftDb());
    EXPECT_EQ (-100.0f, processor.getOutputLevelRightDb());
}

TEST_F (OutputMeterTest, CorrelationIsSmoothedWithA100msTimeConstant)
{
    // A block of 512 samples at 48 kHz lasts about 10.7 ms; with a 100 ms time constant, 1 -
    // exp(-10.7 / 100) is about 0.101.
    EXPECT_NEAR (0.101f, OutputMeter::smoothingFactor (512, 48000.0), 0.001f);

    // One anti-correlated block from the resting +1 moves the reading by 2 alpha.
    prepare();
    processBlocks (sine (1000.0, sampleRate, blockSize, 0.5f, -1.0f), 1);
    EXPECT_NEAR (1.0f - 2.0f * OutputMeter::smoothingFactor (512, 48000.0), processor.getCorrelation(), 1.0e-5f);

    // After about 100 ms (9.4 blocks of 512) the step is 63 % done.
    processBlocks (sine (1000.0, sampleRate, blockSize, 0.5f, -1.0f), 8);
    // Nine blocks in all give 1 - exp(-0.96), about 0.62 of the step, so the reading is about
    // -0.23, inside the tolerance around -0.26.
    EXPECT_NEAR (1.0f - 2.0f * 0.63f, processor.getCorrelation(), 0.05f);
}

TEST_F (OutputMeterTest, PowerOffShowsSilenceAndZeroCorrelationUntilSwitchedOn)
{
    // Power is off before prepare, so the meters never see a powered block and read zero
    // correlation rather than the resting +1.
    set (ParameterIds::power, 0.0f);
    prepare();
    const auto block = sine (1000.0, sampleRate, blockSize, 0.5f, 1.0f);
    processBlocks (block, 3);

    EXPECT_EQ (-100.0f, processor.getOutputLevelLeftDb());
    EXPECT_EQ (-100.0f, processor.getOutputLevelRightDb());
    EXPECT_EQ (0.0f, processor.getCorrelation());

    set (ParameterIds::power, 1.0f);
    processBlocks (block, 1);
    EXPECT_GT (processor.getOutputLevelLeftDb(), -20.0f);
    EXPECT_GT (processor.getCorrelation(), 0.0f);
}

TEST_F (OutputMeterTest, PrepareResetsTheMeters)
{
    prepare();
    processBlocks (sine (1000.0, sampleRate, blockSize, 0.5f, -1.0f), 10);
    ASSERT_LT (processor.getCorrelation(), 0.0f);

    prepare();
    EXPECT_EQ (-100.0f, processor.getOutputLevelLeftDb());
    // prepare returns the level to the -100 floor and the correlation to its resting +1.
    EXPECT_EQ (1.0f, processor.getCorrelation());
}
