#pragma once

#include "PendingMessages.h"
#include "panel/TarvelGUI.h"

#include <gtest/gtest.h>

/** A panel on a fresh processor, with the user's gestures played through the controls'
    own mouse handlers, so that everything the framework does for a real click runs. */
class PanelFixture : public ::testing::Test
{
protected:
    static constexpr int panelWidth = 900;
    static constexpr int panelHeight = 660;

    TarvelAudioProcessor processor;
    TarvelGUI panel { processor };

    PanelFixture() { panel.setSize (panelWidth, panelHeight); }

    template <typename ComponentType>
    ComponentType& child (std::function<bool (ComponentType&)> matches)
    {
        for (auto* component : panel.getChildren())
            if (auto* typed = dynamic_cast<ComponentType*> (component); typed != nullptr && matches (*typed))
                return *typed;

        throw std::runtime_error ("no such control on the panel");
    }

    juce::Slider& knob (const juce::String& name)
    {
        return child<juce::Slider> ([&] (juce::Slider& s) { return s.getName() == name; });
    }

    juce::Label& readout (const juce::String& knobName)
    {
        return child<juce::Label> ([&] (juce::Label& l) { return l.getName() == knobName + " Value"; });
    }

    juce::ToggleButton& toggle (const juce::String& text)
    {
        return child<juce::ToggleButton> ([&] (juce::ToggleButton& b) { return b.getButtonText() == text; });
    }

    bool isOn (const char* parameterId) const { return processor.getParameterValue (parameterId) >= 0.5f; }

    static juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position, juce::Point<float> downPosition,
                                        juce::ModifierKeys modifiers, int clicks = 1)
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now,
                 downPosition, now, clicks, position != downPosition };
    }

    /** A left click in the middle of a control, optionally with more modifier keys held. */
    static void click (juce::Component& target, juce::ModifierKeys extraModifiers = {})
    {
        const auto centre = target.getLocalBounds().getCentre().toFloat();
        const auto modifiers = extraModifiers.withFlags (juce::ModifierKeys::leftButtonModifier);
        target.mouseDown (mouseEvent (target, centre, centre, modifiers));
        target.mouseUp (mouseEvent (target, centre, centre, modifiers));
    }

    /** Presses on a knob, drags through the given vertical offsets (negative is upwards)
        and releases at the last one. */
    static void drag (juce::Slider& target, std::initializer_list<float> offsets)
    {
        const auto start = target.getLocalBounds().getCentre().toFloat();
        const juce::ModifierKeys button { juce::ModifierKeys::leftButtonModifier };

        target.mouseDown (mouseEvent (target, start, start, button));
        auto position = start;
        for (const auto offset : offsets)
        {
            position = start.translated (0.0f, offset);
            target.mouseDrag (mouseEvent (target, position, start, button));
        }
        target.mouseUp (mouseEvent (target, position, start, button));
    }

    static void doubleClick (juce::Slider& target)
    {
        const auto centre = target.getLocalBounds().getCentre().toFloat();
        target.mouseDoubleClick (mouseEvent (target, centre, centre, juce::ModifierKeys::leftButtonModifier, 2));
    }

    /** Opens a readout's editor, types text and presses a key (Return or Escape). */
    static void typeInto (juce::Label& label, const juce::String& text, int keyCode = juce::KeyPress::returnKey)
    {
        label.showEditor();
        auto* editor = label.getCurrentTextEditor();
        ASSERT_NE (nullptr, editor);
        editor->setText (text, false);
        editor->keyPressed (juce::KeyPress (keyCode));
        deliverPendingMessages();
        ASSERT_EQ (nullptr, label.getCurrentTextEditor()) << "the editor should have closed";
    }

    juce::Image render() { return panel.createComponentSnapshot (panel.getLocalBounds(), true, 1.0f); }

    /** Runs a steady stereo sine whose RMS level is levelDb through the processor; -100 dB
        and below is silence. */
    static void playSine (TarvelAudioProcessor& processor, float levelDb, float rightFactor)
    {
        constexpr double sampleRate = 48000.0;
        constexpr int blockSize = 480;   // ten whole periods of 1 kHz, so each block's RMS is exact

        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);

        const auto amplitude = juce::Decibels::decibelsToGain (levelDb) * juce::MathConstants<float>::sqrt2;
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (int block = 0; block < 100; ++block)
        {
            for (int n = 0; n < blockSize; ++n)
            {
                const auto value = amplitude * std::sin (juce::MathConstants<float>::twoPi * 1000.0f * static_cast<float> (n) / 48000.0f);
                buffer.setSample (0, n, value);
                buffer.setSample (1, n, rightFactor * value);
            }
            processor.processBlock (buffer, midi);
        }
    }
};
