// The preset menu and the preset dialogs of the editor's menu bar. Everything acts through
// the PresettableProcessor interface; nothing here touches a preset file itself.

#include "editor/MenuBar.h"

#include "presets/PluginStorage.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <unordered_set>

namespace
{
    const juce::String defaultSaveBaseName { "MyPreset" };
    const juce::String presetNameField { "presetName" };
    const juce::String backupSuffix { "__backup" };

    juce::String quoted (const juce::String& name) { return "\"" + name + "\""; }

    juce::String renamedText (const juce::String& oldName, const juce::String& newName)
    {
        return "Preset " + quoted (oldName) + " was renamed to " + quoted (newName) + ".";
    }

    juce::KeyPress returnKey() { return juce::KeyPress (juce::KeyPress::returnKey); }
    juce::KeyPress escapeKey() { return juce::KeyPress (juce::KeyPress::escapeKey); }
}

//==============================================================================
juce::PopupMenu MenuBar::createPresetMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLookAndFeel);

    if (presettable == nullptr)
        return menu;

    const auto current = presettable->getCurrentPresetName();
    const auto currentIsUser = presettable->isCurrentPresetUser();

    menu.addSectionHeader ("Factory Presets");

    // A modified preset keeps its tick; a user preset of the same name never lends it one.
    const auto factoryNames = presettable->getFactoryPresetNames();
    for (int i = 0; i < factoryNames.size(); ++i)
        menu.addItem (factoryPresetItemBase + i, factoryNames[i], true, ! currentIsUser && factoryNames[i] == current);

    const auto userNames = presettable->getUserPresetNames();
    if (userNames.isEmpty())
        return menu;

    menu.addSeparator();
    menu.addSectionHeader ("User Presets");

    // Beyond this many presets the result codes of the blocks would overlap; the rest stay
    // in the folder but not in the menu.
    const auto numListed = juce::jmin (userNames.size(), maxUserPresetsInMenu);
    for (int i = 0; i < numListed; ++i)
    {
        juce::PopupMenu actions;
        actions.setLookAndFeel (&menuLookAndFeel);
        actions.addItem (loadUserPresetItemBase + i, "Load");
        actions.addItem (renameUserPresetItemBase + i, "Rename");
        actions.addItem (deleteUserPresetItemBase + i, "Delete");
        menu.addSubMenu (userNames[i], actions);
    }

    return menu;
}

void MenuBar::showPresetMenu()
{
    if (presettable == nullptr)
        return;

    showMenu (createPresetMenu(), presetButton, 4.0f, 180.0f,
              [] (MenuBar& menuBar, int result) { menuBar.handlePresetMenuResult (result); });
}

void MenuBar::handlePresetMenuResult (int result)
{
    if (presettable == nullptr)
        return;

    // The lists are read again: a preset removed while the menu was open is simply gone.
    if (result >= factoryPresetItemBase && result < loadUserPresetItemBase)
    {
        const auto names = presettable->getFactoryPresetNames();
        if (const auto index = result - factoryPresetItemBase; index < names.size())
        {
            presettable->loadFactoryPreset (names[index]);
            updatePresetLabel();
        }
        return;
    }

    if (result < loadUserPresetItemBase)
        return;

    const auto names = presettable->getUserPresetNames();

    if (result < renameUserPresetItemBase)
    {
        if (const auto index = result - loadUserPresetItemBase; index < names.size() && presettable->loadUserPreset (names[index]))
            updatePresetLabel();
    }
    else if (result < deleteUserPresetItemBase)
    {
        if (const auto index = result - renameUserPresetItemBase; index < names.size())
            showRenameDialog (names[index]);
    }
    else if (const auto index = result - deleteUserPresetItemBase; index < names.size())
    {
        showDeleteDialog (names[index]);
    }
}

void MenuBar::updatePresetLabel()
{
    auto text = presettable != nullptr ? presettable->getCurrentPresetDisplayName().trim() : juce::String();

    if (text.isEmpty() || text == "Preset")
        text = "Presets";

    presetButton.setText (text + "  " + juce::String::charToString (0x25BE));
}

//==============================================================================
juce::String MenuBar::getDefaultSaveName() const
{
    if (presettable == nullptr)
        return defaultSaveBaseName;

    // Saving over the current user preset is what the dialog proposes.
    if (const auto current = presettable->getCurrentPresetName().trim(); presettable->isCurrentPresetUser() && current.isNotEmpty())
        return current;

    return makeUniquePresetName (defaultSaveBaseName);
}

juce::String MenuBar::makeUniquePresetName (const juce::String& base) const
{
    const auto trimmed = base.trim();
    const auto stem = trimmed.isEmpty() ? defaultSaveBaseName : trimmed;

    // Compared ignoring case; a set keeps this quick with thousands of presets.
    std::unordered_set<juce::String> taken;
    if (presettable != nullptr)
        for (const auto& name : presettable->getUserPresetNames())
            taken.insert (name.toUpperCase());

    const auto isFree = [&taken] (const juce::String& candidate) { return taken.count (candidate.toUpperCase()) == 0; };

    if (isFree (stem))
        return stem;

    for (int number = 1; number <= 9999; ++number)
        if (const auto candidate = stem + juce::String (number); isFree (candidate))
            return candidate;

    return stem + "_New";
}

bool MenuBar::userPresetExists (const juce::String& name) const
{
    if (presettable == nullptr)
        return false;

    const auto fileName = PluginStorage::sanitisePresetName (name);

    for (const auto& existing : presettable->getUserPresetNames())
        if (PluginStorage::sanitisePresetName (existing).equalsIgnoreCase (fileName))
            return true;

    return false;
}

void MenuBar::showSaveDialog()
{
    if (presettable == nullptr)
        return;

    auto window = createDialog ("Save Preset", "Enter a name:", juce::MessageBoxIconType::NoIcon);
    window->addTextEditor (presetNameField, getDefaultSaveName(), "Preset Name:");
    window->addButton ("Save", 1, returnKey());
    window->addButton ("Cancel", 0, escapeKey());

    showDialog (std::move (window), [this] (int result, juce::AlertWindow& dialog)
    {
        if (result == 1)
            trySavePreset (dialog.getTextEditorContents (presetNameField).trim());
    });
}

bool MenuBar::trySavePreset (const juce::String& name)
{
    const auto trimmed = name.trim();
    if (presettable == nullptr || trimmed.isEmpty())
        return false;

    if (userPresetExists (trimmed))
    {
        showOverwriteDialog (trimmed, [this, trimmed] { savePresetAndNotify (trimmed); });
        return false;
    }

    return savePresetAndNotify (trimmed);
}

bool MenuBar::savePresetAndNotify (const juce::String& name)
{
    if (! presettable->saveUserPreset (name))
        return false;

    showPresetDone ("Preset " + quoted (name) + " has been saved.");
    return true;
}

void MenuBar::showPresetDone (const juce::String& successText)
{
    updatePresetLabel();
    showSuccessMessage ("Success", successText);
}

void MenuBar::showRenameDialog (const juce::String& oldName)
{
    if (presettable == nullptr)
        return;

    auto window = createDialog ("Rename Preset", "Enter a new name:", juce::MessageBoxIconType::NoIcon);
    window->addTextEditor (presetNameField, oldName, "Preset Name:");
    window->addButton ("Rename", 1, returnKey());
    window->addButton ("Cancel", 0, escapeKey());

    showDialog (std::move (window), [this, oldName] (int result, juce::AlertWindow& dialog)
    {
        if (result == 1)
            tryRenamePreset (oldName, dialog.getTextEditorContents (presetNameField).trim());
    });
}

void MenuBar::tryRenamePreset (const juce::String& oldName, const juce::String& newName)
{
    const auto from = oldName.trim();
    const auto to = newName.trim();

    if (presettable == nullptr || from.isEmpty() || to.isEmpty() || from.equalsIgnoreCase (to))
        return;

    if (userPresetExists (to))
    {
        showOverwriteDialog (to, [this, from, to] { renameOverExisting (from, to); });
        return;
    }

    if (presettable->renameUserPreset (from, to))
        showPresetDone (renamedText (from, to));
}

void MenuBar::renameOverExisting (const juce::String& oldName, const juce::String& newName)
{
    if (presettable == nullptr)
        return;

    auto backup = newName + backupSuffix;
    for (int number = 1; userPresetExists (backup); ++number)
        backup = newName + backupSuffix + juce::String (number);

    if (! presettable->renameUserPreset (newName, backup))
        return;

    if (! presettable->renameUserPreset (oldName, newName))
    {
        presettable->renameUserPreset (backup, newName);
        return;
    }

    presettable->deleteUserPreset (backup);
    showPresetDone (renamedText (oldName, newName));
}

void MenuBar::showDeleteDialog (const juce::String& name)
{
    if (presettable == nullptr)
        return;

    auto window = createDialog ("Delete Preset?", "Are you sure you want to delete " + quoted (name) + "?",
                                juce::MessageBoxIconType::WarningIcon);
    window->addButton ("Delete", 1, returnKey());
    window->addButton ("Cancel", 0, escapeKey());

    showDialog (std::move (window), [this, name] (int result, juce::AlertWindow&)
    {
        if (result == 1 && presettable->deleteUserPreset (name))
            showPresetDone ("Preset " + quoted (name) + " has been deleted.");
    });
}

void MenuBar::showOverwriteDialog (const juce::String& name, std::function<void()> onOverwrite)
{
    auto window = createDialog ("Overwrite Preset?",
                                "A preset named " + quoted (name) + " already exists.\nDo you want to overwrite it?",
                                juce::MessageBoxIconType::WarningIcon);
    window->addButton ("Overwrite", 1, returnKey());
    window->addButton ("Cancel", 0, escapeKey());

    showDialog (std::move (window), [onOverwrite = std::move (onOverwrite)] (int result, juce::AlertWindow&)
    {
        if (result == 1)
            onOverwrite();
    });
}

void MenuBar::showSuccessMessage (const juce::String& title, const juce::String& text)
{
    auto window = createDialog (title, text, juce::MessageBoxIconType::NoIcon);
    window->addButton ("OK", 1, returnKey());

    auto& notice = showDialog (std::move (window), [] (int, juce::AlertWindow&) {});

    juce::Timer::callAfterDelay (successNoticeMs, [safeNotice = SafePointer<juce::AlertWindow> (&notice)]
    {
        if (safeNotice != nullptr)
            safeNotice->exitModalState (0);
    });
}

//==============================================================================
std::unique_ptr<juce::AlertWindow> MenuBar::createDialog (const juce::String& title, const juce::String& message,
                                                          juce::MessageBoxIconType icon)
{
    auto window = std::make_unique<juce::AlertWindow> (title, message, icon);
    window->setLookAndFeel (&dialogLookAndFeel);
    return window;
}

juce::AlertWindow& MenuBar::showDialog (std::unique_ptr<juce::AlertWindow> window,
                                        std::function<void (int, juce::AlertWindow&)> onResult)
{
    // The window sets its text field's outline itself; this look's outline should show instead.
    for (auto* child : window->getChildren())
        if (auto* field = dynamic_cast<juce::TextEditor*> (child))
            field->removeColour (juce::TextEditor::outlineColourId);

    fitDialogToEditor (*window);

    auto& dialog = *window.release();
    openDialogs.removeIf ([] (const SafePointer<juce::AlertWindow>& open) { return open == nullptr; });
    openDialogs.add (&dialog);

    dialog.enterModalState (true,
                            juce::ModalCallbackFunction::create ([safeThis = SafePointer<MenuBar> (this),
                                                                  safeDialog = SafePointer<juce::AlertWindow> (&dialog),
                                                                  onResult = std::move (onResult)] (int result)
                            {
                                if (safeThis != nullptr && safeThis->presettable != nullptr && safeDialog != nullptr)
                                    onResult (result, *safeDialog);
                            }),
                            true);

    if (auto* field = dialog.getTextEditor (presetNameField))
        field->grabKeyboardFocus();

    return dialog;
}

void MenuBar::fitDialogToEditor (juce::TopLevelWindow& dialog)
{
    juce::Component* anchor = findParentComponentOfClass<juce::AudioProcessorEditor>();
    juce::Rectangle<int> area;

    if (anchor != nullptr)
    {
        area = anchor->getTopLevelComponent()->getLocalArea (anchor, anchor->getLocalBounds());
    }
    else
    {
        anchor = getTopLevelComponent();
        area = anchor->getLocalBounds();
    }

    const auto width = juce::jmin (dialog.getWidth(), area.getWidth());
    const auto height = juce::jmin (juce::jmax (dialog.getHeight(), minimumDialogHeight), area.getHeight());
    dialog.centreAroundComponent (anchor, width, height);
}
