#pragma once

#include "PanelPaintContext.h"

/** Paints the OUTPUT METERING section: a segmented level bar with a dB readout for each
    output channel, and the correlation meter from -1 to +1. */
class MeterPainter
{
public:
    static constexpr int numSegments = 24;

    MeterPainter (juce::Graphics&, const PanelPaintContext&);

    void paintMeteringSection() const;
    void paintLevelMeter (juce::Rectangle<float> area, float levelDb, const juce::String& label) const;
    void paintCorrelationMeter (juce::Rectangle<float> area) const;

    /** Where the two level meters and the correlation meter sit in the metering section. */
    struct Areas
    {
        juce::Rectangle<float> left, right, correlation;
    };

    static Areas areasIn (juce::Rectangle<float> meteringSection, float s);

    /** The parts of a level meter's area: its label, its readout and its bar. */
    struct LevelMeterParts
    {
        juce::Rectangle<float> label, readout, bar;
    };

    static LevelMeterParts levelMeterPartsIn (juce::Rectangle<float> area, float s);

    /** Segment i of the 24 in a level bar. */
    static juce::Rectangle<float> segment (juce::Rectangle<float> bar, int index, float s);

    /** The parts of the correlation meter's area: its header, with title and readout, and its track. */
    struct CorrelationParts
    {
        juce::Rectangle<float> header, track;
    };

    static CorrelationParts correlationPartsIn (juce::Rectangle<float> area, float s);

    /** Where on the track a correlation puts the marker's centre, -1 at the left end, +1 at the right. */
    static float markerPosition (juce::Rectangle<float> track, float correlation);

    /** Width of the correlation marker, which overhangs the track's ends and edges. */
    static float markerWidth (float s) { return 4.5f * s; }

    /** The corner sizes of a level meter's bar and of the correlation track. */
    static float barCornerSize (float s) { return 3.0f * s; }
    static float trackCornerSize (juce::Rectangle<float> track) { return track.getHeight() / 2.0f; }

    /** A level readout: one decimal and " dB", empty at -99 dB and below or with the power off. */
    static juce::String levelReadout (float levelDb, bool powerOn);

    /** The correlation readout: signed, two decimals, empty with the power off. */
    static juce::String correlationReadout (float correlation, bool powerOn);

    /** How many of the 24 segments, each 2.5 dB from -60 dBFS up, a level lights; a half
        segment rounds to even. None with the power off. */
    static int litSegmentCount (float levelDb, bool powerOn) noexcept;

private:
    void paintSegments (juce::Rectangle<float> bar, int lit) const;

    juce::Graphics& g;
    const PanelPaintContext& context;
    const float s;
};
