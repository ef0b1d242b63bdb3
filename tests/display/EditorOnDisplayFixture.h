#pragma once

#include "PendingMessages.h"
#include "ScopedTemporaryHome.h"
#include "editor/TarvelAudioProcessorEditor.h"

#include <gtest/gtest.h>

/** The plug-in's editor in a window of its own on the display, as a host shows it, with a
    per-user folder of its own. */
class EditorOnDisplay : public ::testing::Test
{
protected:
    ScopedTemporaryHome home;
    TarvelAudioProcessor processor;
    std::unique_ptr<TarvelAudioProcessorEditor> editor;

    EditorOnDisplay() { openEditor(); }

    ~EditorOnDisplay() override
    {
        editor.reset();
        closeEveryDialog();
    }

    void openEditor()
    {
        editor.reset (dynamic_cast<TarvelAudioProcessorEditor*> (processor.createEditorIfNeeded()));
        editor->addToDesktop (juce::ComponentPeer::windowIsResizable);
        editor->setTopLeftPosition (100, 80);
        editor->setVisible (true);
    }

    MenuBar& menuBar() { return editor->getMenuBar(); }

    /** Clicks a button of the menu bar and lets what it starts run. */
    void click (const juce::String& buttonName)
    {
        pressButton (buttonName);
        deliverPendingMessages();
    }

    /** Opens the menu of a menu bar button and returns true the moment shows() holds. On a
        screen with no window manager a menu can close itself before it is used, most of all
        on a slow machine: the condition is checked after every message, and the menu is
        opened again if it went before the condition held. */
    bool openMenu (const juce::String& buttonName, const std::function<bool()>& shows)
    {
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            pressButton (buttonName);
            if (deliverMessagesUntilSeen (shows, 5000))
                return true;
        }

        return false;
    }

    /** Opens the menu of a menu bar button and chooses items in turn by their text, as a
        screen reader does: a user preset's name opens its sub-menu, "Rename" then picks from
        that. */
    void chooseMenuItems (const juce::String& buttonName, const juce::StringArray& texts)
    {
        // The first item is chosen the moment it shows, before the menu can close itself.
        juce::Component* first = nullptr;
        const auto firstItemShows = [&first, &texts] {
            first = findMenuItem (juce::Component::getCurrentlyModalComponent(), texts[0]);
            return first != nullptr;
        };

        ASSERT_TRUE (openMenu (buttonName, firstItemShows)) << "the " << buttonName << " menu never showed " << texts[0];

        for (const auto& text : texts)
        {
            auto* item = text == texts[0] ? first : findMenuItem (juce::Component::getCurrentlyModalComponent(), text);
            ASSERT_NE (nullptr, item) << "no item " << text << " in the menu in front";
            item->getAccessibilityHandler()->getActions().invoke (juce::AccessibilityActionType::press);
        }

        // The chosen item reaches the menu bar as a message.
        deliverPendingMessages();
    }

    void choosePresetMenuItems (const juce::StringArray& texts) { chooseMenuItems ("Preset", texts); }

    void pressButton (const juce::String& buttonName)
    {
        for (auto* child : menuBar().getChildren())
            if (child->getName() == buttonName)
                dynamic_cast<juce::Button*> (child)->triggerClick();
    }

    /** The item of the menu in front with this text, or nullptr. */
    static juce::Component* menuItem (const juce::String& text) { return findMenuItem (juce::Component::getCurrentlyModalComponent(), text); }

    static bool isTicked (juce::Component* item)
    {
        return item != nullptr && item->getAccessibilityHandler()->getCurrentState().isChecked();
    }

    static juce::Component* findMenuItem (juce::Component* menu, const juce::String& text)
    {
        if (menu == nullptr)
            return nullptr;

        for (auto* child : menu->getChildren())
        {
            if (auto* handler = child->getAccessibilityHandler();
                handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem && handler->getTitle() == text)
                return child;

            if (auto* found = findMenuItem (child, text))
                return found;
        }

        return nullptr;
    }

    juce::File presetFile (const juce::String& name) const
    {
        return home.getFolder().getChildFile (".config/KorvaneAudio/Tarvel/version_" TARVEL_VERSION "/Presets").getChildFile (name + ".xml");
    }

    static int numModalComponents() { return juce::ModalComponentManager::getInstance()->getNumModalComponents(); }

    /** The dialog in front, or nullptr. */
    static juce::AlertWindow* dialog()
    {
        return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    }

    static juce::String dialogTitle() { return dialog() != nullptr ? dialog()->getName() : juce::String ("(no dialog)"); }

    /** The message of the dialog in front, as the window describes itself: "Title. Message". */
    static juce::String dialogMessage()
    {
        return dialog() != nullptr ? dialog()->getDescription().fromFirstOccurrenceOf (". ", false, false) : juce::String();
    }

    static juce::TextButton* dialogButton (const juce::String& text)
    {
        if (auto* window = dialog())
            for (auto* child : window->getChildren())
                if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == text)
                    return button;

        return nullptr;
    }

    /** Clicks a button of the dialog in front and lets everything it starts run. */
    static void press (const juce::String& buttonText)
    {
        auto* button = dialogButton (buttonText);
        ASSERT_NE (nullptr, button) << "no button " << buttonText << " in " << dialogTitle();
        button->triggerClick();
        deliverPendingMessages();
    }

    /** Presses a key in the dialog in front, as its keyboard focus would pass it on. */
    static void pressKey (int keyCode)
    {
        ASSERT_NE (nullptr, dialog());
        static_cast<juce::Component*> (dialog())->keyPressed (juce::KeyPress (keyCode));
        deliverPendingMessages();
    }

    static void typeName (const juce::String& name)
    {
        ASSERT_NE (nullptr, dialog());
        auto* field = dialog()->getTextEditor ("presetName");
        ASSERT_NE (nullptr, field) << dialogTitle() << " has no name field";
        field->setText (name);
    }

    static juce::String typedName()
    {
        auto* field = dialog() != nullptr ? dialog()->getTextEditor ("presetName") : nullptr;
        return field != nullptr ? field->getText() : juce::String ("(no field)");
    }

    static void closeEveryDialog()
    {
        while (auto* modal = juce::Component::getCurrentlyModalComponent())
        {
            modal->exitModalState (0);
            deliverPendingMessages();
        }
    }
};
