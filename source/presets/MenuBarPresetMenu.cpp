// The preset menu and the preset dialogs of the editor's menu bar: what is on screen. What the
// menu lists and what its choices mean is PresetMenu's; everything acts through the
// PresettableProcessor interface, and nothing here touches a preset file itself.

#include "editor/DialogPlacement.h"
#include "editor/MenuBar.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
    // The save and rename dialogs add their text field under this name, and showDialog looks it up
    // to give it focus; changing it in only one place would lose the typed name or the focus.
    const juce::String presetNameField { "presetName" };

    juce::String quoted (const juce::String& name) { return "\"" + name + "\""; }

    juce::String renamedText (const juce::String& oldName, const juce::String& newName)
    {
        return "Preset " + quoted (oldName) + " was renamed to " + quoted (newName) + ".";
    }

    juce::KeyPress returnKey() { return juce::KeyPress (juce::KeyPress::returnKey); }
    juce::KeyPress escapeKey() { return juce::KeyPress (juce::KeyPress::escapeKey); }
}

//==============================================================================
PresetMenu MenuBar::presetMenu()
{
    // Each call builds a fresh PresetMenu over the current processor. Callers check presettable
    // first, because this assert only stops debug builds.
    jassert (presettable != nullptr);
    return PresetMenu (*presettable);
}

void MenuBar::showPresetMenu()
{
    if (presettable == nullptr)
        return;

    // The choice arrives later through this callback. handlePresetMenuResult checks presettable
    // again, because it can be cleared while the menu is open.
    showMenu (presetMenu().create (&menuLookAndFeel), presetButton, 4.0f, 180.0f,
              [] (MenuBar& menuBar, int result) { menuBar.handlePresetMenuResult (result); });
}

void MenuBar::handlePresetMenuResult (int result)
{
    if (presettable == nullptr)
        return;

    // decode turns the numeric menu result back into an action and a preset name.
    switch (const auto choice = presetMenu().decode (result); choice.action)
    {
        case PresetMenu::Action::loadFactoryPreset:
            // The factory load's return is not checked, so the label refreshes every time. A user
            // load refreshes it only when it succeeds.
            presettable->loadFactoryPreset (choice.presetName);
            updatePresetLabel();
            break;

        case PresetMenu::Action::loadUserPreset:
            if (presettable->loadUserPreset (choice.presetName))
                updatePresetLabel();
            break;

        // Rename and delete only open a dialog here; nothing changes until the user confirms.
        case PresetMenu::Action::renameUserPreset: showRenameDialog (choice.presetName); break;
        case PresetMenu::Action::deleteUserPreset: showDeleteDialog (choice.presetName); break;
        case PresetMenu::Action::none: break;
    }
}

void MenuBar::updatePresetLabel()
{
    // With no processor the text is empty. Like a blank name or the bare word "Preset", it shows
    // as "Presets".
    auto text = presettable != nullptr ? presettable->getCurrentPresetDisplayName().trim() : juce::String();

    if (text.isEmpty() || text == "Preset")
        text = "Presets";

    // This appends two spaces and U+25BE, a small down-pointing triangle, so "Wide 125" shows as
    // "Wide 125  ▾".
    presetButton.setText (text + "  " + juce::String::charToString (0x25BE));
}

//==============================================================================
void MenuBar::showSaveDialog()
{
    if (presettable == nullptr)
        return;

    auto window = createDialog ("Save Preset", "Enter a name:", juce::MessageBoxIconType::NoIcon);
    // The field starts with PresetMenu's suggested name for a new save.
    window->addTextEditor (presetNameField, presetMenu().getDefaultSaveName(), "Preset Name:");
    // Return gives result 1 and Escape gives 0. Each result handler acts on 1 only.
    window->addButton ("Save", 1, returnKey());
    window->addButton ("Cancel", 0, escapeKey());

    showDialog (std::move (window), [this] (int result, juce::AlertWindow& dialog)
    {
        if (result == 1)
            trySavePreset (dialog.getTextEditorContents (presetNameField).trim());
    });
}

void MenuBar::trySavePreset (const juce::String& name)
{
    // The name is trimmed again so that any caller is covered. A blank name returns silently and
    // shows no dialog.
    const auto trimmed = name.trim();
    if (presettable == nullptr || trimmed.isEmpty())
        return;

    // The callback captures trimmed by value, because the confirmation runs after this call has
    // returned.
    if (presetMenu().userPresetExists (trimmed))
        showOverwriteDialog (trimmed, [this, trimmed] { savePresetAndNotify (trimmed); });
    else
        savePresetAndNotify (trimmed);
}

void MenuBar::savePresetAndNotify (const juce::String& name)
{
    // A failed save shows nothing and leaves the label as it was.
    if (presettable->saveUserPreset (name))
        showPresetDone ("Preset " + quoted (name) + " has been saved.");
}

void MenuBar::showPresetDone (const juce::String& successText)
{
    // The label is refreshed before the notice appears, so it already shows the result.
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

    // A rename that only changes letter case is ignored, so "Bass" to "bass" does nothing.
    if (presettable == nullptr || from.isEmpty() || to.isEmpty() || from.equalsIgnoreCase (to))
        return;

    if (presetMenu().userPresetExists (to))
    {
        showOverwriteDialog (to, [this, from, to]
        {
            // After confirmation, an existing target is handled by PresetMenu's
            // renameOverExisting. The direct rename below runs only when no preset of that name is
            // listed.
            if (presetMenu().renameOverExisting (from, to))
                showPresetDone (renamedText (from, to));
        });
        return;
    }

    if (presettable->renameUserPreset (from, to))
        showPresetDone (renamedText (from, to));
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
        // The notice appears only when the user confirmed and the processor reports the delete
        // done.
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

    // The action is moved into the handler and runs only for the Overwrite button.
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

    // The notice has no result handler; it can be closed by OK or by the timer.
    auto& notice = showDialog (std::move (window), [] (int, juce::AlertWindow&) {});

    // The timer closes the notice with result 0 after successNoticeMs. If the user has already
    // dismissed it and the window is gone, the SafePointer reads null and nothing happens.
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

    // The size and position are set before the window goes modal and becomes visible.
    fitDialogToEditor (*window);

    // Ownership passes to the modal state, whose final true argument deletes the window when it is
    // dismissed. Null entries are pruned first so openDialogs does not grow with closed windows.
    auto& dialog = *window.release();
    openDialogs.removeIf ([] (const SafePointer<juce::AlertWindow>& open) { return open == nullptr; });
    openDialogs.add (&dialog);

    dialog.enterModalState (true,
                            juce::ModalCallbackFunction::create ([safeThis = SafePointer<MenuBar> (this),
                                                                  safeDialog = SafePointer<juce::AlertWindow> (&dialog),
                                                                  onResult = std::move (onResult)] (int result)
                            {
                                // The result is dropped unless the menu bar, its processor and the
                                // dialog all still exist when the dialog closes.
                                if (safeThis != nullptr && safeThis->presettable != nullptr && safeDialog != nullptr)
                                    onResult (result, *safeDialog);
                            }),
                            true);

    // Only the save and rename dialogs have this field. The delete, overwrite and success windows
    // skip the focus step.
    if (auto* field = dialog.getTextEditor (presetNameField))
        field->grabKeyboardFocus();

    return dialog;
}

void MenuBar::fitDialogToEditor (juce::TopLevelWindow& dialog)
{
    // The dialog is placed over the plug-in editor when there is one, otherwise over this
    // component's top-level window.
    juce::Component* anchor = findParentComponentOfClass<juce::AudioProcessorEditor>();
    juce::Rectangle<int> area;

    if (anchor != nullptr)
    {
        // The editor's bounds are converted to its top-level window's coordinates.
        area = anchor->getTopLevelComponent()->getLocalArea (anchor, anchor->getLocalBounds());
    }
    else
    {
        anchor = getTopLevelComponent();
        area = anchor->getLocalBounds();
    }

    // The framework centres it over the anchor and keeps it on the anchor's monitor.
    const auto fitted = DialogPlacement::fitOver (dialog.getBounds(), area);
    // Only the fitted width and height are used here; the position comes from centring.
    dialog.centreAroundComponent (anchor, fitted.getWidth(), fitted.getHeight());
}
