/*
 * Builds the preset popup menu from the processor's current factory and user lists, giving each
 * item a result code in a fixed block. decode maps a chosen code back to an action and a preset
 * name by reading the lists again. The class also proposes save names and replaces one user preset
 * with another by way of a temporary backup. Every change goes through PresettableProcessor.
 */
#include "PresetMenu.h"

#include "PluginStorage.h"

#include <unordered_set>

namespace
{
    // Stem for proposed names when there is no usable name: "MyPreset", then "MyPreset1",
    // "MyPreset2" and so on.
    const juce::String defaultSaveBaseName { "MyPreset" };
    // Appended to the replaced preset's name while renameOverExisting parks it, e.g.
    // "Lead__backup".
    const juce::String backupSuffix { "__backup" };
}

PresetMenu::PresetMenu (PresettableProcessor& processor)
    : presettable (processor)
{
}

juce::PopupMenu PresetMenu::create (juce::LookAndFeel* look) const
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (look);

    const auto current = presettable.getCurrentPresetName();
    const auto currentIsUser = presettable.isCurrentPresetUser();

    menu.addSectionHeader ("Factory Presets");

    // A modified preset keeps its tick; a user preset of the same name never lends it one.
    const auto factoryNames = presettable.getFactoryPresetNames();
    for (int i = 0; i < factoryNames.size(); ++i)
        menu.addItem (factoryPresetItemBase + i, factoryNames[i], true, ! currentIsUser && factoryNames[i] == current);

    const auto userNames = presettable.getUserPresetNames();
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
        actions.setLookAndFeel (look);
        actions.addItem (loadUserPresetItemBase + i, "Load");
        actions.addItem (renameUserPresetItemBase + i, "Rename");
        actions.addItem (deleteUserPresetItemBase + i, "Delete");
        menu.addSubMenu (userNames[i], actions);
    }

    return menu;
}

PresetMenu::Choice PresetMenu::decode (int result) const
{
    const auto choose = [] (Action action, const juce::StringArray& names, int index)
    {
        // The lists are read again here, so a preset removed since the menu was built leaves the
        // index past the end, and the result is Action::none.
        return index < names.size() ? Choice { action, names[index] } : Choice {};
    };

    // A dismissed menu returns 0, which falls below every block.
    if (result < factoryPresetItemBase)
        return {};

    if (result < loadUserPresetItemBase)
        return choose (Action::loadFactoryPreset, presettable.getFactoryPresetNames(), result - factoryPresetItemBase);

    const auto names = presettable.getUserPresetNames();

    if (result < renameUserPresetItemBase)
        return choose (Action::loadUserPreset, names, result - loadUserPresetItemBase);

    if (result < deleteUserPresetItemBase)
        return choose (Action::renameUserPreset, names, result - renameUserPresetItemBase);

    // The delete block runs on upwards: only the list's length bounds it.
    return choose (Action::deleteUserPreset, names, result - deleteUserPresetItemBase);
}

juce::String PresetMenu::getDefaultSaveName() const
{
    // Only a user preset with a non-blank trimmed name is proposed as is, so saving overwrites it;
    // a factory preset's name is never proposed.
    if (const auto current = presettable.getCurrentPresetName().trim(); presettable.isCurrentPresetUser() && current.isNotEmpty())
        return current;

    return makeUniquePresetName (defaultSaveBaseName);
}

juce::String PresetMenu::makeUniquePresetName (const juce::String& base) const
{
    const auto trimmed = base.trim();
    const auto stem = trimmed.isEmpty() ? defaultSaveBaseName : trimmed;

    // Compared ignoring case; a set keeps this quick with thousands of presets.
    std::unordered_set<juce::String> taken;
    for (const auto& name : presettable.getUserPresetNames())
        taken.insert (name.toUpperCase());

    // With "MyPreset" and "mypreset1" taken, the upper-case set holds MYPRESET and MYPRESET1, so
    // the base "MyPreset" yields "MyPreset2".
    const auto isFree = [&taken] (const juce::String& candidate) { return taken.count (candidate.toUpperCase()) == 0; };

    if (isFree (stem))
        return stem;

    for (int number = 1; number <= 9999; ++number)
        if (const auto candidate = stem + juce::String (number); isFree (candidate))
            return candidate;

    return stem + "_New";
}

bool PresetMenu::userPresetExists (const juce::String& name) const
{
    // Names are compared after sanitising because different names can address the same file:
    // "My/Preset" and "MyPreset" both become "MyPreset".
    const auto fileName = PluginStorage::sanitisePresetName (name);

    for (const auto& existing : presettable.getUserPresetNames())
        if (PluginStorage::sanitisePresetName (existing).equalsIgnoreCase (fileName))
            return true;

    return false;
}

bool PresetMenu::renameOverExisting (const juce::String& oldName, const juce::String& newName)
{
    auto backup = newName + backupSuffix;
    // Takes the first backup name whose file is free: "Lead__backup", then "Lead__backup1",
    // "Lead__backup2" and so on.
    for (int number = 1; userPresetExists (backup); ++number)
        backup = newName + backupSuffix + juce::String (number);

    // The target is moved aside first; if that fails, nothing has changed yet.
    if (! presettable.renameUserPreset (newName, backup))
        return false;

    if (! presettable.renameUserPreset (oldName, newName))
    {
        // Moving the old preset failed, so the parked target gets its name back.
        presettable.renameUserPreset (backup, newName);
        return false;
    }

    // The backup is deleted only once oldName carries newName.
    presettable.deleteUserPreset (backup);
    return true;
}
