#pragma once

#include "processor/ProductConfig.h"

#include <juce_data_structures/juce_data_structures.h>

/** The user preset library: one XML file per preset in the per-user, per-version data
    folder. It keeps no state of its own, so files added, removed or renamed by hand show
    up in the next listing.

    A name addresses the file of its sanitised form, except that a name that is exactly
    the name of an existing preset file addresses that file: presets copied into the folder
    by hand under names with other characters stay usable under the names they are
    listed with. No name ever reaches a file outside the preset folder.

    When the system cannot say where the user's data lives, every operation fails and
    nothing is written anywhere. */
class PluginStorage
{
public:
    explicit PluginStorage (ProductConfig productConfig);

    /** The per-user data folder of this product and version (the settings file lives
        here too), or File() when the per-user folder cannot be determined. */
    juce::File getBaseDirectory() const;

    /** The "Presets" folder inside the base folder, or File(). */
    juce::File getPresetDirectory() const;

    /** The file a preset name addresses, or File() without a base folder. */
    juce::File getPresetFile (const juce::String& name) const;

    /** Trimmed, then reduced to ASCII letters, digits, space, underscore and hyphen;
        "Preset" when nothing is left. */
    static juce::String sanitisePresetName (const juce::String& name);

    /** The names of the preset files, sorted ignoring case. */
    juce::StringArray listUserPresets() const;

    /** Parses the preset's file into out; out is left alone when this returns false. */
    bool readPresetFile (const juce::String& name, juce::ValueTree& out) const;

    /** Writes the state as the preset's file. An existing file is replaced only once the
        new content is completely on disk, so a failed write leaves it as it was; a folder
        in the file's place is never replaced. */
    bool writePresetFile (const juce::String& name, const juce::ValueTree& state) const;

    bool deletePresetFile (const juce::String& name) const;

    /** Moves a preset's file to a new name; fails for a blank new name or one whose file exists. */
    bool renamePresetFile (const juce::String& oldName, const juce::String& newName) const;

private:
    ProductConfig config;
};
