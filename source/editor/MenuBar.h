#pragma once

#include "DialogLookAndFeel.h"
#include "GuiSettings.h"
#include "IconButton.h"
#include "MenuBarLookAndFeel.h"
#include "presets/PresetMenu.h"
#include "presets/PresettableProcessor.h"
#include "processor/ProductConfig.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The strip across the top of the editor: undo and redo, the preset button with the
    preset menu, the save button and the display-size settings.

    It reaches the processor only through PresettableProcessor; what the preset menu lists
    and what its items mean is PresetMenu's, the menu bar shows it. A 125 ms timer keeps the
    preset button's text and the undo and redo buttons current, so changes made anywhere
    (host restores, undo, edits) show within one period.

    Menus and dialogs are asynchronous; their callbacks act only while the menu bar and its
    processor still exist. When the menu bar goes, it closes whatever menu or dialog it has
    open, so nothing of the editor outlives it on screen. */
class MenuBar : public juce::Component,
                public juce::Timer
{
public:
    /** The display sizes of the editor window. */
    enum class GuiScalePreset
    {
        percent50,
        percent75,
        percent100,
        percent125,
        percent150,
        fullscreen
    };

    static float getSizeFactor (GuiScalePreset);

    /** The text the settings file stores for a display size. */
    static juce::String scalePresetToSettingString (GuiScalePreset);

    static constexpr int refreshIntervalMs = 125;

    // Result codes of the settings menu.
    static constexpr int firstDisplaySizeItemId = 920001;
    static constexpr int makeDefaultItemId = 920007;

    MenuBar();
    ~MenuBar() override;

    /** Attaches the processor (not owned) and shows its preset and undo state at once. */
    void setPresettableProcessor (PresettableProcessor*);

    /** Opens the settings file of this product and reads the default display size. */
    void setProductConfig (const ProductConfig&);

    void showSettingsButton();
    void setOnGuiScalePresetChanged (std::function<void (GuiScalePreset)> callback);
    void updateSettingsButtonVisibility();

    GuiScalePreset getCurrentGuiScalePreset() const noexcept { return currentGuiScalePreset; }
    void setCurrentGuiScalePreset (GuiScalePreset preset) noexcept { currentGuiScalePreset = preset; }

    /** The default display size from the settings file; 100 % without one. */
    GuiScalePreset readDefaultGuiScalePreset();

    void refreshUndoRedo();

    const MenuBarLookAndFeel& getMenuLookAndFeel() const noexcept { return menuLookAndFeel; }

    //==============================================================================
    // Display size and settings menu.
    juce::PopupMenu createSettingsMenu();
    void showSettingsMenu();
    void handleSettingsMenuResult (int result);

    //==============================================================================
    /** Sizes a dialog to fit over the editor (at least 175 pixels high, no larger than the
        editor) and centres it there. */
    void fitDialogToEditor (juce::TopLevelWindow& dialog);

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

private:
    static constexpr int minimumDialogHeight = 175;
    static constexpr int successNoticeMs = 3000;

    void setUpButtons();
    /** Shows a menu below target, at least widthPerBarHeight times the bar's height wide
        and never narrower than leastWidth; handleResult runs only while the menu bar exists. */
    void showMenu (juce::PopupMenu, juce::Component& target, float widthPerBarHeight, float leastWidth,
                   std::function<void (MenuBar&, int)> handleResult);

    std::unique_ptr<juce::AlertWindow> createDialog (const juce::String& title, const juce::String& message,
                                                     juce::MessageBoxIconType);

    /** Shows a dialog modally, deleted when dismissed; onResult runs only while the menu bar
        and its processor still exist. */
    juce::AlertWindow& showDialog (std::unique_ptr<juce::AlertWindow>, std::function<void (int result, juce::AlertWindow&)> onResult);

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
    GuiSettings settings;
    ProductConfig productConfig;

    IconButton undoButton { "Undo" };
    IconButton redoButton { "Redo" };
    IconButton presetButton { "Preset" };
    IconButton saveButton { "Save" };
    IconButton settingsButton { "Settings" };

    GuiScalePreset currentGuiScalePreset = GuiScalePreset::percent100;
    bool settingsButtonWanted = false;
    std::function<void (GuiScalePreset)> onGuiScalePresetChanged;

    MenuBarLookAndFeel menuLookAndFeel;
    DialogLookAndFeel dialogLookAndFeel;

    bool menuOpen = false;
    juce::Array<juce::Component::SafePointer<juce::AlertWindow>> openDialogs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuBar)
};
