#include "PluginStorage.h"

#include "StrictXmlParser.h"

#include <cstdlib>

namespace
{
    const juce::String presetExtension { ".xml" };

    /** The per-user application data folder, or File() when the system cannot say where it is. */
    juce::File findUserDataFolder()
    {
       #if JUCE_LINUX || JUCE_BSD
        // The framework derives this folder from HOME: an empty HOME would put it at
        // /.config and a relative one below whatever the host's working folder is.
        if (const auto* home = std::getenv ("HOME"); home != nullptr && *home != '/')
            return {};

        if (juce::File::getSpecialLocation (juce::File::userHomeDirectory) == juce::File())
            return {};
       #endif

        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    }

    /** The preset file in the folder whose name is exactly name, as a file copied there by
        hand may be called; File() when there is none or the name is not a plain file name. */
    juce::File findFileNamedExactly (const juce::File& folder, const juce::String& name)
    {
        if (name.isEmpty() || juce::File::isAbsolutePath (name))
            return {};

        const auto file = folder.getChildFile (name + presetExtension);
        const auto isPlainChild = file.getParentDirectory() == folder && file.getFileName() == name + presetExtension;
        return isPlainChild && file.existsAsFile() ? file : juce::File();
    }
}

PluginStorage::PluginStorage (ProductConfig productConfig) : config (std::move (productConfig))
{
}

juce::File PluginStorage::getBaseDirectory() const
{
    const auto userData = findUserDataFolder();
    if (userData == juce::File())
        return {};

    return userData.getChildFile (config.companyFolderName)
                   .getChildFile (config.productName)
                   .getChildFile ("version_" + config.version);
}

juce::File PluginStorage::getPresetDirectory() const
{
    const auto base = getBaseDirectory();
    return base == juce::File() ? juce::File() : base.getChildFile ("Presets");
}

juce::File PluginStorage::getPresetFile (const juce::String& name) const
{
    const auto folder = getPresetDirectory();
    if (folder == juce::File())
        return {};

    if (const auto existing = findFileNamedExactly (folder, name); existing != juce::File())
        return existing;

    return folder.getChildFile (sanitisePresetName (name) + presetExtension);
}

juce::String PluginStorage::sanitisePresetName (const juce::String& name)
{
    const auto kept = name.trim().retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 _-");
    return kept.isEmpty() ? juce::String ("Preset") : kept;
}

juce::StringArray PluginStorage::listUserPresets() const
{
    juce::StringArray names;
    const auto folder = getPresetDirectory();

    // A file called just ".xml" has no name any operation could address, so it is left out.
    if (folder.isDirectory())
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*" + presetExtension))
            if (const auto name = file.getFileName().dropLastCharacters (presetExtension.length()); name.isNotEmpty())
                names.add (name);

    names.sort (true);
    return names;
}

bool PluginStorage::readPresetFile (const juce::String& name, juce::ValueTree& out) const
{
    const auto xml = StrictXmlParser::parse (getPresetFile (name));
    if (xml == nullptr)
        return false;

    auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid())
        return false;

    out = tree;
    return true;
}

bool PluginStorage::writePresetFile (const juce::String& name, const juce::ValueTree& state) const
{
    const auto folder = getPresetDirectory();
    if (folder == juce::File() || folder.createDirectory().failed())
        return false;

    const auto xml = state.createXml();
    if (xml == nullptr)
        return false;

    juce::MemoryOutputStream text;
    xml->writeTo (text);

    // A folder where the file belongs is the user's: replacing it would delete it when empty.
    const auto target = getPresetFile (name);
    if (target.isDirectory())
        return false;

    // The temporary name does not end in ".xml", so a save cut short never shows up as a
    // preset, and it is short, so a name at the file system's length limit still saves.
    const auto temporaryName = ".saving-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
    const juce::TemporaryFile temporary (target, folder.getNonexistentChildFile (temporaryName, ".tmp", false));
    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk() || ! out.write (text.getData(), text.getDataSize()))
            return false;

        out.flush();
        if (out.getStatus().failed())
            return false;
    }

    // A full disk can cut a write short without reporting an error.
    if (temporary.getFile().getSize() != static_cast<juce::int64> (text.getDataSize()))
        return false;

    return temporary.overwriteTargetFileWithTemporary();
}

bool PluginStorage::deletePresetFile (const juce::String& name) const
{
    const auto file = getPresetFile (name);
    return file.existsAsFile() && file.deleteFile();
}

bool PluginStorage::renamePresetFile (const juce::String& oldName, const juce::String& newName) const
{
    const auto source = getPresetFile (oldName);
    const auto target = getPresetFile (newName);

    // Any existing target is refused, a folder included: moving onto it would remove it.
    if (! source.existsAsFile() || newName.trim().isEmpty() || target.exists())
        return false;

    return source.moveFileTo (target);
}
