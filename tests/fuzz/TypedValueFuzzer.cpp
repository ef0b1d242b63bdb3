#include "../PendingMessages.h"
#include "FuzzChecks.h"
#include "FuzzEnvironment.h"
#include "panel/KnobValueText.h"
#include "panel/TarvelGUI.h"

#include <cmath>
#include <vector>

// Whatever is typed into a knob's readout leaves every parameter in its range, the readout
// showing a text that reads back as the value set, and the change as one undo step.

namespace
{
    struct Readout
    {
        const char* knobName;
        KnobValueText::Knob kind;
    };

    constexpr Readout readouts[] { { "Width", KnobValueText::Knob::width },
                                   { "Mono Bass Cutoff", KnobValueText::Knob::cutoff },
                                   { "Balance", KnobValueText::Knob::balance },
                                   { "Output", KnobValueText::Knob::output } };

    /** One panel for the whole run: each input is typed into it and then undone. */
    struct Panel
    {
        TarvelAudioProcessor processor;
        TarvelGUI gui { processor };

        Panel() { gui.setSize (900, 660); }

        template <typename ComponentType>
        ComponentType& child (const juce::String& name)
        {
            for (auto* component : gui.getChildren())
                if (auto* typed = dynamic_cast<ComponentType*> (component); typed != nullptr && typed->getName() == name)
                    return *typed;

            FuzzChecks::require (false, "the panel has every knob and readout");
            std::abort();
        }
    };

    // Never deleted, like the framework's initialiser it relies on.
    Panel* panel = nullptr;
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzEnvironment::ensureInitialised();
    panel = new Panel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    const auto& readout = readouts[data[0] % std::size (readouts)];
    // The text in bytes of its own, aligned as the framework's reading of UTF-16 expects.
    const std::vector<uint8_t> textBytes (data + 1, data + size);
    const auto typed = juce::String::createStringFromData (textBytes.data(), static_cast<int> (textBytes.size()));
    const auto parsed = KnobValueText::parse (readout.kind, typed);
    FuzzChecks::require (! parsed.has_value() || std::isfinite (*parsed), "a typed text reads as a finite value or not at all");

    auto& processor = panel->processor;
    auto& knob = panel->child<juce::Slider> (readout.knobName);
    auto& label = panel->child<juce::Label> (juce::String (readout.knobName) + " Value");
    const auto before = FuzzChecks::saveState (processor);

    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    FuzzChecks::require (editor != nullptr, "a readout opens a text editor");
    editor->setText (typed, false);
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    deliverPendingMessages();

    FuzzChecks::requireParametersInRange (processor);
    const auto shown = KnobValueText::parse (readout.kind, label.getText());
    FuzzChecks::require (shown.has_value() && std::abs (*shown - knob.getValue()) <= 0.5 + 1.0e-9,
                         "the readout reads back as the value set");

    if (processor.canUndo())
    {
        processor.undo();
        FuzzChecks::require (! processor.canUndo(), "a typed value is one undo step");
    }

    FuzzChecks::require (FuzzChecks::saveState (processor) == before, "undoing a typed value restores the state");
    return 0;
}
