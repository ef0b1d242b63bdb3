/*
 * Each update moves every shown value a fixed fraction of the way towards its measurement.
 */
#include "MeterBallistics.h"

void MeterBallistics::update (const MeterReadings& measured, bool powerOn) noexcept
{
    if (! powerOn)
    {
        // With the power off the readings reset to the struct's resting defaults.
        shown = {};
        return;
    }

    shown.levelLeftDb += (measured.levelLeftDb - shown.levelLeftDb) * levelFactor;
    shown.levelRightDb += (measured.levelRightDb - shown.levelRightDb) * levelFactor;
    shown.correlation += (measured.correlation - shown.correlation) * correlationFactor;
}
