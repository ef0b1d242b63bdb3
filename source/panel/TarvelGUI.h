#pragma once

#include "BrandLogoSimple.h"
#include "DeferredRepaint.h"
#include "ExclusiveSwitchPair.h"
#include "KnobValueText.h"
#include "MeterBallistics.h"
#include "PanelLayout.h"
#include "ShownPanelState.h"
#include "processor/TarvelAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The main control panel: four knobs with editable readouts, seven switches, the meters
    and the panel artwork, laid out from one scale factor at any width.

    Every control is bound to its parameter. Knob gestures and typed values become undo
    steps of the whole plug-in state. A 33 ms timer eases the meters and repaints what
    changed since the last tick, so every change shows within one tick. */
class TarvelGUI : public juce::Component,
                  public juce::Timer
{
public:
    explicit TarvelGUI (TarvelAudioProcessor&);
    ~TarvelGUI() override;

    static constexpr int refreshIntervalMs = 33;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    /** The power parameter as it is now; a missing parameter reads as off. */
    bool isPowerOn() const;

    /** A knob draws its value while the power is on, the cutoff knob only with Mono Bass on. */
    bool isKnobActive (const juce::Slider& knob) const;

    /** The panel scale s for the current width. */
    float getScale() const noexcept { return PanelLayout::scaleForWidth (getWidth()); }

    const PanelLayout& getLayout() const noexcept { return layout; }

    //==============================================================================
    juce::String formatValueText (const juce::Slider& knob) const;
    void updateValueLabelText (juce::Slider& knob);

    /** Reads the value typed into a knob's readout and sets it as one undo step. */
    void applyTypedValue (juce::Label& label, juce::Slider& knob);

    void updateValueLabelColours();
    void updateValueLabelFonts();

    //==============================================================================
    /** One easing step of the meters towards the processor's latest measurements. */
    void updateMeters();

    const MeterReadings& getShownMeterReadings() const noexcept { return meterBallistics.getShown(); }

    /** Shows these meter readings at once, without easing, e.g. to picture the panel. */
    void showMeterReadings (const MeterReadings& readings) noexcept { meterBallistics.jumpTo (readings); }

    //==============================================================================
    /** Draws the four knobs: body, track, value arc, cap and pointer. */
    class RotaryLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        explicit RotaryLookAndFeel (const TarvelGUI& panel) : owner (panel) {}

        void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                               float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

        /** The square round which a knob's opaque body is drawn, in a slider of these bounds. */
        static juce::Rectangle<float> bodyBounds (juce::Rectangle<float> sliderBounds, float s);

    private:
        const TarvelGUI& owner;
    };

    /** Draws the text switches as rounded keys and the text-less switch as the round power button. */
    class ButtonLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        explicit ButtonLookAndFeel (const TarvelGUI& panel) : owner (panel) {}

        void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                               bool shouldDrawButtonAsDown) override;

        /** A text switch's opaque face in a switch of these bounds, and the size of its corners. */
        static juce::Rectangle<float> faceBounds (juce::Rectangle<float> switchBounds, float s);
        static float faceCornerSize (float s) { return 5.0f * s; }

    private:
        void drawTextSwitch (juce::Graphics&, juce::ToggleButton&, bool highlightedOrDown) const;
        void drawPowerButton (juce::Graphics&, juce::ToggleButton&) const;

        const TarvelGUI& owner;
    };

private:
    struct Knob
    {
        juce::Slider& slider;
        juce::Label& readout;
        KnobValueText::Knob kind;
    };

    std::array<Knob, 4> knobs() noexcept;
    std::array<juce::ToggleButton*, 7> switches() noexcept;
    KnobValueText::Knob kindOf (const juce::Slider& knob) const;
    juce::Label& readoutOf (const juce::Slider& knob);

    void setUpKnobs();
    void setUpValueLabel (juce::Label&, juce::Slider&);
    void setUpSwitches();
    void createAttachments();

    /** What the painters read, as it is now. */
    PanelPaintContext paintContext() const;

    TarvelAudioProcessor& processor;

    juce::Slider widthKnob, cutoffKnob, balanceKnob, outputKnob;
    juce::Label widthValueLabel, cutoffValueLabel, balanceValueLabel, outputValueLabel;
    juce::ToggleButton powerButton, monoBassButton, monoButton, sideSoloButton, swapButton, invertLeftButton, invertRightButton;
    ExclusiveSwitchPair monitorSwitches;
    BrandLogoSimple brandLogo;

    RotaryLookAndFeel rotaryLookAndFeel { *this };
    ButtonLookAndFeel buttonLookAndFeel { *this };

    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> sliderAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>> buttonAttachments;

    PanelLayout layout;
    MeterBallistics meterBallistics;
    ShownPanelState lastShown;
    std::vector<DeferredRepaint*> deferredRepaints;   // owned by the knobs and readouts

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarvelGUI)
};
