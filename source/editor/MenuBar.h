#pragma once

#include "DialogLookAndFeel.h"
#include "IconButton.h"
#include "MenuBarLookAndFeel.h"
#include "SettingsMenu.h"
#include "presets/PresetMenu.h"
#include "presets/PresettableProcessor.h"
#include "processor/ProductConfig.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The strip across the top of the editor: undo and redo, the preset button with the
    preset menu, the save button and the display-size settings.

    It reaches the processor only through PresettableProcessor; what the preset menu and the
    settings menu list and what their items mean is PresetMenu's and SettingsMenu's, the menu
    bar shows them. A 125 ms timer keeps the preset button's text and the undo and redo
    buttons current, so changes made anywhere (host restores, undo, edits) show within one
    period.

    Menus and dialogs are asynchronous; their callbacks act only while the menu bar and its
    processor still exist. When the menu bar goes, it closes whatever menu or dialog it has
    open, so nothing of the editor outlives it on screen. */
class MenuBar : public juce::Component,
                public juce::Timer
{
public:
    /** The display sizes of the editor window. */
    using GuiScalePreset = SettingsMenu::GuiScalePreset;

    static constexpr int refreshIntervalMs = 125;

    MenuBar();
    ~MenuBar() override;

    /** Attaches the processor (not owned) and shows its preset and undo state at once. */
    void setPresettableProcessor (PresettableProcessor*);

    /** Opens the settings file of this product and reads the default display size. */
    void setProductConfig (const ProductConfig&);

    void showSettingsButton();
    void setOnGuiScalePresetChanged (std::function<void (GuiScalePreset)> callback);

    GuiScalePreset getCurrentGuiScalePreset() const noexcept { return settingsMenu.getCurrentGuiScalePreset(); }
    void setCurrentGuiScalePreset (GuiScalePreset preset) noexcept { settingsMenu.setCurrentGuiScalePreset (preset); }

    /** The default display size from the settings file; 100 % without one. */
    GuiScalePreset readDefaultGuiScalePreset() { return settingsMenu.readDefaultGuiScalePreset(); }

    const MenuBarLookAndFeel& getMenuLookAndFeel() const noexcept { return menuLookAndFeel; }

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

private:
    static constexpr int successNoticeMs = 3000;

    void setUpButtons();
    void updateSettingsButtonVisibility();
    void refreshUndoRedo();

    void showSettingsMenu();
    void handleSettingsMenuResult (int result);

    /** Shows a menu below target, at least widthPerBarHeight times the bar's height wide
        and never narrower than leastWidth; handleResult runs only while the menu bar exists. */
    void showMenu (juce::PopupMenu, juce::Component& target, float widthPerBarHeight, float leastWidth,
                   std::function<void (MenuBar&, int)> handleResult);

    std::unique_ptr<juce::AlertWindow> createDialog (const juce::String& title, const juce::String& message,
                                                     juce::MessageBoxIconType);

    /** Shows a dialog modally, deleted when dismissed; onResult runs only while the menu bar
        and its processor still exist. */
    juce::AlertWindow& showDialog (std::unique_ptr<juce::AlertWindow>, std::function<void (int result, juce::AlertWindow&)> onResult);

    /** Sizes a dialog to fit over the editor (DialogPlacement) and centres it there. */
    void fitDialogToEditor (juce::TopLevelWindow& dialog);

    //==============================================================================
    // Preset menu and dialogs (defined in presets/MenuBarPresetMenu.cpp).

    /** The preset menu on the attached processor, which must exist. */
    PresetMenu presetMenu();

    void showPresetMenu();
    void handlePresetMenuResult (int result);
    void updatePresetLabel();

    void showSaveDialog();

    /** Saves under the trimmed name; asks first when that preset exists. */
    void trySavePreset (const juce::String& name);
    void savePresetAndNotify (const juce::String& name);

    void showRenameDialog (const juce::String& oldName);
    void tryRenamePreset (const juce::String& oldName, const juce::String& newName);

    void showDeleteDialog (const juce::String& name);
    void showOverwriteDialog (const juce::String& name, std::function<void()> onOverwrite);
    void showSuccessMessage (const juce::String& title, const juce::String& text);

    /** After a preset action worked: the button shows the new state and a notice says what happened. */
    void showPresetDone (const juce::String& successText);
    void closeOpenMenusAndDialogs();

    PresettableProcessor* presettable = nullptr;
    SettingsMenu settingsMenu;

    IconButton undoButton { "Undo" };
    IconButton redoButton { "Redo" };
    IconButton presetButton { "Preset" };
    IconButton saveButton { "Save" };
    IconButton settingsButton { "Settings" };

    bool settingsButtonWanted = false;
    std::function<void (GuiScalePreset)> onGuiScalePresetChanged;

    MenuBarLookAndFeel menuLookAndFeel;
    DialogLookAndFeel dialogLookAndFeel;

    bool menuOpen = false;
    juce::Array<juce::Component::SafePointer<juce::AlertWindow>> openDialogs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuBar)
};
