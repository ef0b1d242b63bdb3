/*
 * Loads a .clap shared library, checks and initialises its clap_entry, and fetches its plug-in
 * factory, keeping at most one live module per full path. open hands back the existing module
 * while any shared_ptr to it survives; otherwise it builds and loads a new one. The destructor
 * runs deinit and closes the library once the last owner lets go. Descriptors are read from the
 * factory on each call and filtered before anyone uses them.
 */
#include "ClapModule.h"

#include <juce_events/juce_events.h>

#include <map>

namespace
{
    /** Open modules by path: CLAP asks a host to call a module's init and deinit once each
        however many instances it makes. */
    std::map<juce::String, std::weak_ptr<ClapModule>>& openModules()
    {
        // The map holds weak pointers, so it never keeps a module alive. An entry whose module has
        // gone locks to null, and the next open of that path replaces it.
        static std::map<juce::String, std::weak_ptr<ClapModule>> modules;
        return modules;
    }
}

std::shared_ptr<ClapModule> ClapModule::open (const juce::File& file, juce::String& error)
{
    JUCE_ASSERT_MESSAGE_THREAD

    auto& modules = openModules();
    const auto key = file.getFullPathName();

    // For a path not seen before, operator[] inserts an empty weak_ptr, which also locks to null
    // and falls through to a fresh load.
    if (auto shared = modules[key].lock())
        return shared;

    std::shared_ptr<ClapModule> module (new ClapModule (file));
    // On failure the module is freed here, and its destructor undoes whatever steps load got
    // through.
    if (! module->load (error))
        return nullptr;

    modules[key] = module;
    return module;
}

ClapModule::ClapModule (juce::File moduleFile) : file (std::move (moduleFile))
{
}

ClapModule::~ClapModule()
{
    // initialised is set only when entry->init returned true, so deinit still runs when load
    // failed later, at the factory step.
    if (initialised)
        entry->deinit();

    library.close();
}

bool ClapModule::load (juce::String& error)
{
    if (! file.existsAsFile())
    {
        error = "no CLAP file at " + file.getFullPathName();
        return false;
    }

    if (! library.open (file.getFullPathName()))
    {
        error = file.getFullPathName() + " is not a loadable library";
        return false;
    }

    // clap_entry is a data symbol holding the entry structure itself, not a function to call.
    entry = static_cast<const clap_plugin_entry*> (library.getFunction ("clap_entry"));
    if (entry == nullptr || ! clap_version_is_compatible (entry->clap_version))
    {
        error = file.getFullPathName() + " has no CLAP entry point this host understands";
        return false;
    }

    initialised = entry->init (file.getFullPathName().toRawUTF8());
    if (! initialised)
    {
        error = "the CLAP module " + file.getFullPathName() + " failed to initialise";
        return false;
    }

    factory = static_cast<const clap_plugin_factory*> (entry->get_factory (CLAP_PLUGIN_FACTORY_ID));
    if (factory == nullptr)
    {
        error = file.getFullPathName() + " offers no CLAP plug-in factory";
        return false;
    }

    return true;
}

std::vector<const clap_plugin_descriptor*> ClapModule::getDescriptors() const
{
    std::vector<const clap_plugin_descriptor*> descriptors;
    const auto count = factory->get_plugin_count (factory);

    // Descriptors with a null id or name, or an incompatible CLAP version, are dropped, so callers
    // may read id and name without checks.
    for (uint32_t i = 0; i < count; ++i)
        if (const auto* descriptor = factory->get_plugin_descriptor (factory, i);
            descriptor != nullptr && descriptor->id != nullptr && descriptor->name != nullptr
            && clap_version_is_compatible (descriptor->clap_version))
            descriptors.push_back (descriptor);

    return descriptors;
}

const clap_plugin_descriptor* ClapModule::findDescriptor (const juce::String& pluginId) const
{
    for (const auto* descriptor : getDescriptors())
        if (pluginId == descriptor->id)
            return descriptor;

    return nullptr;
}
