/*
 * Plugs CLAP into the framework's format scanning and plug-in creation. Scanning lists .clap
 * entries under the search folders. Each file is then opened through the shared ClapModule cache,
 * and a throwaway instance of each plug-in fills in its description. Creation reopens the module
 * and picks the plug-in whose ID hash matches the description's uniqueId, the same hash
 * fillInPluginDescription writes. Whether a description is stale is judged only by the file's
 * modification time and existence.
 */
#include "ClapPluginFormat.h"

#include "ClapPluginInstance.h"

ClapPluginFormat::ClapPluginFormat (ClapHost::Options hostOptions) : options (hostOptions)
{
}

void ClapPluginFormat::findAllTypesForFile (juce::OwnedArray<juce::PluginDescription>& results, const juce::String& fileOrIdentifier)
{
    juce::String error;
    // Failures are silent here: a file that will not load, or a plug-in that will not instantiate,
    // simply adds no description.
    const auto module = ClapModule::open (juce::File (fileOrIdentifier), error);
    if (module == nullptr)
        return;

    // As with VST3, a plug-in is made once to learn its ports.
    for (const auto* descriptor : module->getDescriptors())
        if (const auto instance = ClapPluginInstance::create (module, *descriptor, options, error))
            instance->fillInPluginDescription (*results.add (new juce::PluginDescription()));
}

bool ClapPluginFormat::fileMightContainThisPluginType (const juce::String& fileOrIdentifier)
{
    const juce::File file (fileOrIdentifier);
    // A file or a directory passes, as long as its extension is clap and it exists.
    return file.hasFileExtension ("clap") && file.exists();
}

juce::String ClapPluginFormat::getNameOfPluginFromIdentifier (const juce::String& fileOrIdentifier)
{
    return juce::File (fileOrIdentifier).getFileNameWithoutExtension();
}

bool ClapPluginFormat::pluginNeedsRescanning (const juce::PluginDescription& description)
{
    // Any change of modification time, earlier or later, asks for a rescan.
    return juce::File (description.fileOrIdentifier).getLastModificationTime() != description.lastFileModTime;
}

bool ClapPluginFormat::doesPluginStillExist (const juce::PluginDescription& description)
{
    return juce::File (description.fileOrIdentifier).exists();
}

juce::StringArray ClapPluginFormat::searchPathsForPlugins (const juce::FileSearchPath& folders, bool recursive, bool)
{
    juce::StringArray files;
    // findFilesAndDirectories lists directories named *.clap as well as plain files.
    for (int i = 0; i < folders.getNumPaths(); ++i)
        for (const auto& entry : juce::RangedDirectoryIterator (folders[i], recursive, "*.clap", juce::File::findFilesAndDirectories))
            files.add (entry.getFile().getFullPathName());
    return files;
}

juce::FileSearchPath ClapPluginFormat::getDefaultLocationsToSearch()
{
    juce::FileSearchPath folders;
    // CLAP_PATH is split on the platform's path-list separator, ';' on Windows and ':' elsewhere.
    // Relative entries are dropped, so "/opt/clap:plugins" keeps only /opt/clap.
    const auto separator = juce::File::getSeparatorChar() == '\\' ? ";" : ":";
    for (const auto& folder : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("CLAP_PATH", {}), separator, ""))
        if (juce::File::isAbsolutePath (folder))
            folders.add (juce::File (folder));

#if JUCE_WINDOWS
    folders.add (juce::File (juce::SystemStats::getEnvironmentVariable ("LOCALAPPDATA", {})).getChildFile ("Programs\\Common\\CLAP"));
    // Falls back to the usual Common Files folder when the variable is unset.
    folders.add (juce::File (juce::SystemStats::getEnvironmentVariable ("COMMONPROGRAMFILES", "C:\\Program Files\\Common Files")).getChildFile ("CLAP"));
#else
    folders.add (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".clap"));
    folders.add (juce::File ("/usr/lib/clap"));
#endif
    return folders;
}

void ClapPluginFormat::createPluginInstance (const juce::PluginDescription& description, double initialSampleRate,
                                             int initialBufferSize, PluginCreationCallback callback)
{
    juce::String error;
    const auto module = ClapModule::open (juce::File (description.fileOrIdentifier), error);
    if (module == nullptr)
        return callback (nullptr, error);

    for (const auto* descriptor : module->getDescriptors())
    {
        // uniqueId holds the hash of the CLAP ID written by fillInPluginDescription, so this finds
        // the same plug-in that was scanned.
        if (juce::String (descriptor->id).hashCode() != description.uniqueId)
            continue;

        auto instance = ClapPluginInstance::create (module, *descriptor, options, error);
        // A failed creation still reaches the callback below, with a null instance and the error
        // from create.
        if (instance != nullptr)
            instance->setRateAndBufferSizeDetails (initialSampleRate, initialBufferSize);

        return callback (std::move (instance), error);
    }

    // Reached when the file still loads but no descriptor's ID hash matches.
    callback (nullptr, "the file " + description.fileOrIdentifier + " no longer holds " + description.name);
}
