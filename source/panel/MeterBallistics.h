#pragma once

/** The three output measurements as the meters show them. */
struct MeterReadings
{
    float levelLeftDb = -100.0f;
    float levelRightDb = -100.0f;
    float correlation = 0.0f;
};

/** Eases the shown meter values towards the processor's measurements, one step per panel
    refresh tick. The factors are per tick: at 33 ms a tick they give time constants of
    about 105 ms for the levels and 120 ms for the correlation, rising and falling alike. */
class MeterBallistics
{
public:
    static constexpr float levelFactor = 0.27f;
    static constexpr float correlationFactor = 0.24f;

    /** One smoothing step; with the power off the meters drop to rest at once. */
    void update (const MeterReadings& measured, bool powerOn) noexcept;

    /** Shows these readings as they are, without easing. */
    void jumpTo (const MeterReadings& readings) noexcept { shown = readings; }

    const MeterReadings& getShown() const noexcept { return shown; }

private:
    MeterReadings shown;
};
