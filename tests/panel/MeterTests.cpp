/*
 * Checks how the panel's shown meter readings follow the processor's measured levels: a fraction
 * of the gap is closed each update, the readings go to rest at once when the power is off, and a
 * level lights a number of 2.5 dB segments out of 24.
 */
#include "PanelFixture.h"

#include "panel/MeterPainter.h"

namespace id = ParameterIds;

TEST_F (PanelFixture, MetersEaseTowardsTheMeasuredLevels)
{
    playSine (processor, -10.0f, -1.0f);
    ASSERT_NEAR (-10.0f, processor.getOutputLevelLeftDb(), 0.01f);
    ASSERT_NEAR (-1.0f, processor.getCorrelation(), 0.01f);

    panel.updateMeters();
    // From rest at -100 dB each step closes 0.27 of the gap to the level: -100 + 0.27 × 90 =
    // -75.7. Correlation steps by 0.24 from 0: 0 + 0.24 × (-1) = -0.24.
    EXPECT_NEAR (-75.7f, panel.getShownMeterReadings().levelLeftDb, 0.01f);
    EXPECT_NEAR (-75.7f, panel.getShownMeterReadings().levelRightDb, 0.01f);
    EXPECT_NEAR (-0.24f, panel.getShownMeterReadings().correlation, 0.01f);

    for (int tick = 1; tick < 5; ++tick)
        panel.timerCallback();

    // Five steps in all: -100 + 90 × (1 - 0.73^5) is about -28.66.
    EXPECT_NEAR (-28.66f, panel.getShownMeterReadings().levelLeftDb, 0.02f);

    // Falling uses the same factor as rising.
    MeterBallistics ballistics;
    ballistics.jumpTo ({ -10.0f, -10.0f, 1.0f });
    ballistics.update ({ -100.0f, -100.0f, 0.0f }, true);
    // -10 + 0.27 × (-90) = -34.3, and correlation 1 + 0.24 × (0 - 1) = 0.76.
    EXPECT_NEAR (-34.3f, ballistics.getShown().levelLeftDb, 0.01f);
    EXPECT_NEAR (0.76f, ballistics.getShown().correlation, 0.01f);
}

TEST_F (PanelFixture, PowerOffPutsTheMetersToRestAtOnce)
{
    playSine (processor, -6.0f, 1.0f);
    for (int tick = 0; tick < 20; ++tick)
        panel.updateMeters();
    ASSERT_GT (panel.getShownMeterReadings().levelLeftDb, -7.0f);

    processor.setParameterValue (id::power, 0.0f);
    panel.updateMeters();

    // At rest the levels read -100 dB and the correlation 0.
    EXPECT_FLOAT_EQ (-100.0f, panel.getShownMeterReadings().levelLeftDb);
    EXPECT_FLOAT_EQ (-100.0f, panel.getShownMeterReadings().levelRightDb);
    EXPECT_FLOAT_EQ (0.0f, panel.getShownMeterReadings().correlation);
}

TEST (MeterPainter, LevelsLightSegmentsInStepsOfTwoAndAHalfDecibels)
{
    // Count = (level + 60) / 2.5, rounded and kept within 0 to 24; -15 dB gives 18, 6 dB is held
    // at 24, and power off gives 0.
    const std::tuple<float, bool, int> cases[] = {
        { -12.0f, true, 19 },    // 19.2 segments: every green one and the first amber one
        { -58.75f, true, 0 },    // half a segment rounds to even
        { -56.25f, true, 2 },    // one and a half rounds to even
        { -60.0f, true, 0 },     { -100.0f, true, 0 },  { 0.0f, true, 24 },
        { 6.0f, true, 24 },      { -15.0f, true, 18 },  { -12.0f, false, 0 },
    };

    for (const auto& [levelDb, powerOn, lit] : cases)
        EXPECT_EQ (lit, MeterPainter::litSegmentCount (levelDb, powerOn)) << levelDb << " dB, power " << powerOn;
}
