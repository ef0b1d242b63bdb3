/*
 * Turns a preset name into the parameter values it sets, and builds the preset listings. Factory
 * presets are looked up first; otherwise the user preset is read through the storage. Only those
 * of its children are kept whose ID names a known parameter other than power and output and that
 * carry a value property. The listings name the factory presets, then the user presets in the
 * storage's folder.
 */
#include "PresetCatalogue.h"

#include "presets/FactoryPreset.h"
#include "processor/ParameterIds.h"

namespace
{
    // Power and output stay as they are under any preset; a user preset file that stores them has
    // them dropped here.
    bool isKeptByEveryPreset (const juce::String& parameterId)
    {
        return parameterId == ParameterIds::power || parameterId == ParameterIds::output;
    }

    // An ID with no entry in Parameters is skipped, so an unknown or misspelt ID in a preset file
    // never reaches the plug-in.
    bool isParameterId (const juce::String& parameterId) { return Parameters::find (parameterId.toRawUTF8()) != nullptr; }
}

PresetCatalogue::PresetCatalogue (PluginStorage presetStorage) : storage (std::move (presetStorage))
{
}

bool PresetCatalogue::findValues (const juce::String& name, ParameterValues& values, juce::String& error) const
{
    // Cleared first, so a failed lookup never leaves values from an earlier call in the caller's
    // list.
    values.clear();

    // An exact factory name wins over a user preset file of the same name.
    if (FactoryPreset::getNames().contains (name))
    {
        for (const auto& [parameterId, plainValue] : FactoryPreset::findOrNeutral (name).getParameterValues())
            values.emplace_back (parameterId, plainValue);

        return true;
    }

    juce::ValueTree preset;
    if (! storage.readPresetFile (name, preset))
    {
        const auto file = storage.getPresetFile (name);
        // A file that exists but cannot be read is named by its path; otherwise the name is
        // unknown, and the message lists every preset so that the user can pick one.
        error = file.existsAsFile() ? "the user preset file " + file.getFullPathName() + " is not a readable preset"
                                    : "unknown preset '" + name + "' (" + describeOnOneLine() + ")";
        return false;
    }

    // The plug-in is freshly loaded when a preset is applied, so a parameter the file
    // lacks is already at the default the plug-in would give it.
    for (const auto& child : preset)
    {
        const auto parameterId = child.getProperty ("id").toString();
        // The value property is cast to float and passed on as the plain value.
        if (isParameterId (parameterId) && ! isKeptByEveryPreset (parameterId) && child.hasProperty ("value"))
            values.emplace_back (parameterId, static_cast<float> (child.getProperty ("value")));
    }

    return true;
}

juce::String PresetCatalogue::describeOnOneLine() const
{
    const auto user = storage.listUserPresets();
    // With no user presets this gives "factory: A, B; user: none" for factory presets A and B.
    return "factory: " + FactoryPreset::getNames().joinIntoString (", ")
         + "; user: " + (user.isEmpty() ? juce::String ("none") : user.joinIntoString (", "));
}

juce::String PresetCatalogue::describe() const
{
    juce::String text ("Factory presets:\n");
    for (const auto& name : FactoryPreset::getNames())
        text << "  " << name << "\n";

    const auto folder = storage.getPresetDirectory();
    // A default File means the storage found no per-user folder, so the listing ends after the
    // factory names.
    if (folder == juce::File())
        return text + "User presets: none (the per-user data folder cannot be determined)\n";

    text << "User presets in " << folder.getFullPathName() << ":\n";

    const auto user = storage.listUserPresets();
    for (const auto& name : user)
        text << "  " << name << "\n";

    if (user.isEmpty())
        text << "  (none)\n";

    return text;
}
