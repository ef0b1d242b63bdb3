#pragma once

#include "PresettableProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The preset menu apart from the screen: the items it lists, what a chosen item asks for,
    the names proposed for new presets, and replacing one user preset by another.

    It acts only through PresettableProcessor and reads the preset lists afresh each time,
    since presets can come and go while a menu or dialog is open. */
class PresetMenu
{
public:
    // Result codes of the menu: item i of each list is the block's first code + i.
    static constexpr int factoryPresetItemBase = 1000;
    static constexpr int loadUserPresetItemBase = 2000;
    static constexpr int renameUserPresetItemBase = 5000;
    static constexpr int deleteUserPresetItemBase = 8000;
    static constexpr int maxUserPresetsInMenu = 3000;

    enum class Action
    {
        none,
        loadFactoryPreset,
        loadUserPreset,
        renameUserPreset,
        deleteUserPreset
    };

    /** A menu result read against the preset lists: what to do, and to which preset. */
    struct Choice
    {
        Action action = Action::none;
        juce::String presetName;
    };

    explicit PresetMenu (PresettableProcessor&);

    /** The menu as the lists stand now; it and its sub-menus are drawn with look. */
    juce::PopupMenu create (juce::LookAndFeel* look) const;

    /** What a menu result asks for. An index past the list as it is now, a code between the
        blocks and a dismissed menu (0) ask for nothing. */
    Choice decode (int result) const;

    /** The current user preset's name, so saving over it is what is proposed; otherwise a
        free name. */
    juce::String getDefaultSaveName() const;

    /** base trimmed ("MyPreset" when blank), numbered from 1 when a user preset already has
        that name in any letter case. */
    juce::String makeUniquePresetName (const juce::String& base) const;

    /** Whether saving or renaming to this name would reach an existing preset's file:
        names are compared as the files are named, sanitised and ignoring case. */
    bool userPresetExists (const juce::String& name) const;

    /** Replaces preset newName by preset oldName, keeping newName under a backup name until
        the move has worked, so a failure at any step loses neither preset. True when
        oldName now carries newName. */
    bool renameOverExisting (const juce::String& oldName, const juce::String& newName);

private:
    PresettableProcessor& presettable;
};
