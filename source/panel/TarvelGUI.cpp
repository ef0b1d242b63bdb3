/*
 * Builds the plug-in's main panel: four rotary knobs with editable readouts and seven toggle
 * switches, each bound to its parameter through the value tree state. The panel artwork behind
 * them is drawn by the painter classes. resized recomputes PanelLayout and places every control
 * from it. A timer then refreshes the readout colours, the meter ballistics and the deferred knob
 * repaints, and repaints only the areas ShownPanelState reports as changed. The pairing of
 * controls with parameters by index relies on knobs() and switches() keeping the same order as
 * knobParameterIds and switchSettings.
 */
#include "TarvelGUI.h"

#include "BackgroundPainter.h"
#include "MeterPainter.h"
#include "OpaqueCover.h"
#include "Palette.h"
#include "PanelGraphics.h"
#include "SectionPainter.h"

namespace
{
    // Range, step, skew and default come from the parameter, through the slider attachment.
    struct KnobSettings
    {
        const char* name;
        float readoutFontHeight;
    };

    // Each name becomes its slider's name, and with " Value" appended its readout's name. The font
    // height is multiplied by the scale in updateValueLabelFonts.
    constexpr KnobSettings widthSettings { "Width", 15.5f };
    constexpr KnobSettings cutoffSettings { "Mono Bass Cutoff", 13.2f };
    constexpr KnobSettings balanceSettings { "Balance", 13.6f };
    constexpr KnobSettings outputSettings { "Output", 12.2f };

    // The switch covers every enumerator. The fallback after it runs only for a value outside
    // them.
    const KnobSettings& settingsFor (KnobValueText::Knob kind)
    {
        switch (kind)
        {
            case KnobValueText::Knob::width:   return widthSettings;
            case KnobValueText::Knob::cutoff:  return cutoffSettings;
            case KnobValueText::Knob::balance: return balanceSettings;
            case KnobValueText::Knob::output:  return outputSettings;
        }

        jassertfalse;
        return widthSettings;
    }

    // Dragging 190 pixels sweeps a knob across its full range.
    constexpr int dragPixelsForFullRange = 190;
    // A typed value within this of the knob's current value counts as unchanged and is not
    // applied.
    constexpr double typedValueTolerance = 1.0e-4;

    // This is the property key under which a readout keeps the text it showed when its editor
    // opened.
    const juce::Identifier textWhenEditorOpened { "textWhenEditorOpened" };

    struct SwitchSettings
    {
        const char* text;
        const char* tooltip;
        const char* parameterId;
    };

    // The order must match switches(): entry i gives the text, tooltip and parameter of button i
    // there. The power switch shows no text.
    constexpr std::array<SwitchSettings, 7> switchSettings { {
        { "", "Bypass Tarvel", ParameterIds::power },
        { "MONO BELOW", "Center stereo information below the selected cutoff frequency", ParameterIds::monoBassEnabled },
        { "MONO", "Sum the output to centered mono", ParameterIds::mono },
        { "SIDE SOLO", "Audition only the stereo side information", ParameterIds::sideMonitor },
        { "SWAP L/R", "Swap the left and right output channels", ParameterIds::swapLR },
        { "INVERT L", "Invert the polarity of the left channel", ParameterIds::invertL },
        { "INVERT R", "Invert the polarity of the right channel", ParameterIds::invertR },
    } };

    // The order matches knobs(): width, cutoff, balance, output.
    constexpr std::array<const char*, 4> knobParameterIds { ParameterIds::width, ParameterIds::monoBassFreq,
                                                            ParameterIds::balance, ParameterIds::output };

    juce::AudioProcessorParameter& parameterOf (TarvelAudioProcessor& processor, const char* id)
    {
        // The monitor switch pair is handed the parameters themselves, so they are looked up by id
        // here.
        auto* parameter = processor.getValueTreeState().getParameter (id);
        jassert (parameter != nullptr);
        return *parameter;
    }
}

TarvelGUI::TarvelGUI (TarvelAudioProcessor& processorToControl)
    : processor (processorToControl),
      monitorSwitches (monoButton, parameterOf (processorToControl, ParameterIds::mono),
                       sideSoloButton, parameterOf (processorToControl, ParameterIds::sideMonitor))
{
    setWantsKeyboardFocus (true);

    setUpKnobs();
    setUpSwitches();

    brandLogo.setAlpha (1.0f);
    addAndMakeVisible (brandLogo);

    // Attachments are made after the controls are set up. The readout texts are filled afterwards,
    // so they show the attached parameter values.
    createAttachments();

    for (auto& knob : knobs())
        updateValueLabelText (knob.slider);

    updateValueLabelColours();
    // The refresh timer starts last, once every control exists.
    startTimer (refreshIntervalMs);
}

TarvelGUI::~TarvelGUI()
{
    // The timer stops first, so no tick runs while the controls are being detached.
    stopTimer();

    for (auto& knob : knobs())
    {
        // The callbacks capture this editor and its controls, so they are cleared first. The
        // look-and-feel pointers are then reset so no control still refers to rotaryLookAndFeel or
        // buttonLookAndFeel.
        knob.readout.onEditorShow = nullptr;
        knob.readout.onEditorHide = nullptr;
        knob.slider.onValueChange = nullptr;
        knob.slider.onDragStart = nullptr;
        knob.slider.onDragEnd = nullptr;
        knob.slider.setLookAndFeel (nullptr);
    }

    for (auto* button : switches())
        button->setLookAndFeel (nullptr);

    // Attachments go in the reverse order of their creation.
    while (! buttonAttachments.empty())
        buttonAttachments.pop_back();
    while (! sliderAttachments.empty())
        sliderAttachments.pop_back();
}

// The array is built afresh on each call from references to members, in the order knobParameterIds
// relies on.
std::array<TarvelGUI::Knob, 4> TarvelGUI::knobs() noexcept
{
    return { { { widthKnob, widthValueLabel, KnobValueText::Knob::width },
               { cutoffKnob, cutoffValueLabel, KnobValueText::Knob::cutoff },
               { balanceKnob, balanceValueLabel, KnobValueText::Knob::balance },
               { outputKnob, outputValueLabel, KnobValueText::Knob::output } } };
}

std::array<juce::ToggleButton*, 7> TarvelGUI::switches() noexcept
{
    return { &powerButton, &monoBassButton, &monoButton, &sideSoloButton, &swapButton, &invertLeftButton, &invertRightButton };
}

// Any slider that matches none of these, widthKnob included, maps to width.
KnobValueText::Knob TarvelGUI::kindOf (const juce::Slider& knob) const
{
    if (&knob == &cutoffKnob)
        return KnobValueText::Knob::cutoff;
    if (&knob == &balanceKnob)
        return KnobValueText::Knob::balance;
    if (&knob == &outputKnob)
        return KnobValueText::Knob::output;
    return KnobValueText::Knob::width;
}

// The readout is found by the slider's address in knobs(). An unknown slider asserts and falls
// back to the width readout.
juce::Label& TarvelGUI::readoutOf (const juce::Slider& knob)
{
    for (auto& candidate : knobs())
        if (&candidate.slider == &knob)
            return candidate.readout;

    jassertfalse;
    return widthValueLabel;
}

void TarvelGUI::setUpKnobs()
{
    for (auto& knob : knobs())
    {
        const auto& settings = settingsFor (knob.kind);
        auto& slider = knob.slider;

        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider.setMouseDragSensitivity (dragPixelsForFullRange);
        slider.setName (settings.name);
    }

    // Names were set in the first pass because setUpValueLabel builds each readout's name from its
    // slider's name.
    for (auto& knob : knobs())
        setUpValueLabel (knob.readout, knob.slider);

    for (auto& knob : knobs())
    {
        auto& slider = knob.slider;
        slider.setLookAndFeel (&rotaryLookAndFeel);
        addAndMakeVisible (slider);

        // The host may move a knob with every audio block: knob and readout are painted once a tick.
        for (auto* control : std::initializer_list<juce::Component*> { &slider, &knob.readout })
        {
            // The component takes ownership of the deferred repaint as its cached image.
            // deferredRepaints keeps only the pointer so the timer can flush it.
            deferredRepaints.push_back (new DeferredRepaint (*control));
            control->setCachedComponentImage (deferredRepaints.back());
        }

        // Every value change, whether from a drag, the host or a typed value, refreshes the
        // readout text unless the readout is being edited.
        slider.onValueChange = [this, &slider] { updateValueLabelText (slider); };
        // A drag is grouped into one undoable change named Edit Tarvel.
        slider.onDragStart = [this] { processor.beginUndoableChange ("Edit Tarvel"); };
        slider.onDragEnd = [this] { processor.endUndoableChange(); };
    }
}

void TarvelGUI::setUpValueLabel (juce::Label& label, juce::Slider& knob)
{
    label.setName (knob.getName() + " Value");
    label.setJustificationType (juce::Justification::centred);
    // The editor opens on a single or a double click, and losing focus keeps the typed text.
    label.setEditable (true, true, false);
    label.setInterceptsMouseClicks (true, true);
    label.setTooltip ("Double-click to enter a value");
    label.setColour (juce::Label::textColourId, Palette::ValueLabel::text);
    label.setColour (juce::Label::backgroundColourId, Palette::ValueLabel::background);
    label.setColour (juce::Label::outlineColourId, Palette::ValueLabel::outline);

    label.onEditorShow = [&label] {
        // The opening text is stored so applyTypedValue can tell an untouched editor from an edit.
        label.getProperties().set (textWhenEditorOpened, label.getText());

        if (auto* editor = label.getCurrentTextEditor())
        {
            editor->setColour (juce::TextEditor::backgroundColourId, Palette::ValueLabel::editorBackground);
            editor->setColour (juce::TextEditor::textColourId, Palette::ValueLabel::editorText);
            editor->setColour (juce::TextEditor::outlineColourId, Palette::ValueLabel::editorOutline);
            editor->setColour (juce::TextEditor::focusedOutlineColourId, Palette::ValueLabel::editorFocusedOutline);
            editor->setJustification (juce::Justification::centred);
            // Selecting everything lets the first keystroke replace the old value.
            editor->selectAll();
        }
    };
    // Closing the editor in any way runs applyTypedValue.
    label.onEditorHide = [this, &label, &knob] { applyTypedValue (label, knob); };

    addAndMakeVisible (label);
}

void TarvelGUI::setUpSwitches()
{
    const auto buttons = switches();

    // Button i takes its text and tooltip from switchSettings[i].
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto& button = *buttons[i];
        button.setButtonText (switchSettings[i].text);
        button.setClickingTogglesState (true);
        button.setTooltip (switchSettings[i].tooltip);
        button.setLookAndFeel (&buttonLookAndFeel);
        addAndMakeVisible (button);
    }
}

void TarvelGUI::createAttachments()
{
    auto& state = processor.getValueTreeState();

    const auto knobList = knobs();
    // Knob i binds to knobParameterIds[i] and switch i to switchSettings[i].parameterId. Each
    // attachment sets its control to the parameter's value as it is created.
    for (size_t i = 0; i < knobList.size(); ++i)
        sliderAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
            state, knobParameterIds[i], knobList[i].slider));

    const auto buttons = switches();
    for (size_t i = 0; i < buttons.size(); ++i)
        buttonAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
            state, switchSettings[i].parameterId, *buttons[i]));
}

//==============================================================================
bool TarvelGUI::isPowerOn() const
{
    // The raw value is read atomically. A value of 0.5 or more counts as on, and a missing
    // parameter counts as off.
    if (const auto* power = processor.getValueTreeState().getRawParameterValue (ParameterIds::power))
        return power->load() >= 0.5f;
    return false;
}

bool TarvelGUI::isKnobActive (const juce::Slider& knob) const
{
    // The cutoff knob is also inactive while Mono Bass is off. The other knobs follow the power
    // alone.
    return isPowerOn() && (&knob != &cutoffKnob || monoBassButton.getToggleState());
}

void TarvelGUI::timerCallback()
{
    // The meters are updated before paintContext feeds the new shown state. That state is compared
    // with the last one, so a resize or power change repaints the whole panel, and otherwise only
    // changed areas.
    updateValueLabelColours();
    updateMeters();

    // Knobs and readouts that asked for a repaint since the last tick repaint here, at most once
    // per tick.
    for (auto* deferred : deferredRepaints)
        deferred->flush();

    const auto shown = ShownPanelState::of (paintContext(), getLocalBounds());
    for (const auto& area : shown.areasChangedSince (lastShown, layout))
        repaint (area);
    // The state is remembered whether or not anything was repainted, so the next tick compares
    // against what is on screen.
    lastShown = shown;
}

void TarvelGUI::updateMeters()
{
    // The processor's latest levels and correlation go into the ballistics together with the power
    // state. paintContext reads the smoothed values back through getShown.
    meterBallistics.update ({ processor.getOutputLevelLeftDb(), processor.getOutputLevelRightDb(), processor.getCorrelation() },
                            isPowerOn());
}

//==============================================================================
void TarvelGUI::resized()
{
    // The layout is recomputed whole, and every control takes its whole-pixel bounds straight from
    // it.
    layout = PanelLayout::forSize (getWidth(), getHeight());

    brandLogo.setBounds (layout.brandLogo);
    powerButton.setBounds (layout.powerButton);
    widthKnob.setBounds (layout.widthKnob);
    widthValueLabel.setBounds (layout.widthValueLabel);
    balanceKnob.setBounds (layout.balanceKnob);
    balanceValueLabel.setBounds (layout.balanceValueLabel);
    cutoffKnob.setBounds (layout.cutoffKnob);
    cutoffValueLabel.setBounds (layout.cutoffValueLabel);
    monoBassButton.setBounds (layout.monoBassButton);
    monoButton.setBounds (layout.monoButton);
    sideSoloButton.setBounds (layout.sideSoloButton);
    swapButton.setBounds (layout.swapButton);
    invertLeftButton.setBounds (layout.invertLeftButton);
    invertRightButton.setBounds (layout.invertRightButton);
    outputKnob.setBounds (layout.outputKnob);
    outputValueLabel.setBounds (layout.outputValueLabel);

    // The readout fonts depend on the scale, so they are reset on every resize.
    updateValueLabelFonts();
}

PanelPaintContext TarvelGUI::paintContext() const
{
    // The monitor flag is on when either MONO or SIDE SOLO is on.
    return { layout, isPowerOn(), monoBassButton.getToggleState(), monoButton.getToggleState() || sideSoloButton.getToggleState(),
             meterBallistics.getShown() };
}

void TarvelGUI::paint (juce::Graphics& g)
{
    auto context = paintContext();
    // The covered list is filled only here, for this paint, from the layout and the device's pixel
    // scale. The painters use it to skip fills that later opaque artwork hides.
    context.covered = OpaqueCover::of (layout, g.getInternalContext().getPhysicalPixelScaleFactor());

    // Painting goes back to front: the background and header, then the section panels with the
    // metering in its place, then the captions and scales. The knobs and buttons are child
    // components and paint over all of this.
    const BackgroundPainter background (g, context, getLocalBounds().toFloat());
    background.paintBackground();
    background.paintHeader();

    const SectionPainter sections (g, context);
    sections.paintSectionPanel (layout.widthSection, "STEREO WIDTH", false);
    sections.paintMonoBassSection();
    sections.paintSectionPanel (layout.balanceSection, "BALANCE", false);
    sections.paintChannelToolsSection();
    MeterPainter (g, context).paintMeteringSection();
    sections.paintSectionPanel (layout.outputSection, "OUTPUT", false);

    sections.paintKnobCaption (layout.widthKnob, "WIDTH", isKnobActive (widthKnob));
    sections.paintKnobCaption (layout.cutoffKnob, "CUTOFF", isKnobActive (cutoffKnob));
    sections.paintKnobCaption (layout.balanceKnob, "BALANCE", isKnobActive (balanceKnob));
    sections.paintKnobCaption (layout.outputKnob, "OUTPUT", isKnobActive (outputKnob));

    sections.paintWidthScale();
    sections.paintBalanceScale();
    sections.paintOutputScale();
}

//==============================================================================
juce::String TarvelGUI::formatValueText (const juce::Slider& knob) const
{
    return KnobValueText::format (kindOf (knob), knob.getValue());
}

void TarvelGUI::updateValueLabelText (juce::Slider& knob)
{
    auto& label = readoutOf (knob);
    // A readout that is being edited keeps the text being typed.
    if (! label.isBeingEdited())
        label.setText (formatValueText (knob), juce::dontSendNotification);
}

void TarvelGUI::applyTypedValue (juce::Label& label, juce::Slider& knob)
{
    const auto typed = label.getText();

    // The readout is rounded, so reading back the text it showed would move the knob:
    // Escape, or leaving the editor as it opened, changes nothing.
    const auto edited = typed.trim() != label.getProperties()[textWhenEditorOpened].toString().trim();

    // A text that is not a value in the knob's forms leaves the knob as it is.
    const auto requested = edited ? KnobValueText::parse (kindOf (knob), typed) : std::nullopt;

    if (requested.has_value())
    {
        // The parsed value is clamped to the slider's range, so typing 500 for a knob whose
        // maximum is 200 sets 200.
        const auto value = juce::jlimit (knob.getMinimum(), knob.getMaximum(), *requested);

        // A difference within 1e-4 is skipped, so retyping the shown value adds no undo step.
        if (std::abs (value - knob.getValue()) > typedValueTolerance)
        {
            processor.beginUndoableChange ("Edit Tarvel Value");
            // The value is sent synchronously so the attachment updates the parameter before the
            // undoable change closes.
            knob.setValue (value, juce::sendNotificationSync);
            processor.endUndoableChange();
        }
    }

    // The readout is always reset to the formatted value, which also replaces text that could not
    // be parsed.
    label.setText (formatValueText (knob), juce::dontSendNotification);
}

void TarvelGUI::updateValueLabelColours()
{
    const auto powerOn = isPowerOn();

    for (auto& knob : knobs())
    {
        // The readouts vanish with the power off. The cutoff readout drops to 55% while Mono Bass
        // is off.
        auto alpha = powerOn ? 1.0f : 0.0f;
        if (powerOn && knob.kind == KnobValueText::Knob::cutoff && ! monoBassButton.getToggleState())
            alpha = 0.55f;

        knob.readout.setColour (juce::Label::textColourId, PanelGraphics::colourAt (Palette::ValueLabel::text, alpha));
    }
}

void TarvelGUI::updateValueLabelFonts()
{
    const auto s = getScale();

    for (auto& knob : knobs())
        knob.readout.setFont (PanelGraphics::font (settingsFor (knob.kind).readoutFontHeight * s));
}
