#pragma once

#include <clap/entry.h>
#include <clap/factory/plugin-factory.h>

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

/** A .clap file opened through its entry point, as a CLAP host opens it. The file is loaded
    and initialised once however many plug-ins are made from it, and closed when the last
    user lets go. Loading goes through the framework's dynamic library, which is dlopen on
    Linux and LoadLibraryW on Windows. */
class ClapModule
{
public:
    /** The module for a .clap file, shared with every other user of the same file; on
        failure returns nullptr and says why. Message thread only. */
    static std::shared_ptr<ClapModule> open (const juce::File& file, juce::String& error);

    ~ClapModule();

    const juce::File& getFile() const noexcept { return file; }
    const clap_plugin_factory& getFactory() const noexcept { return *factory; }

    /** Every plug-in the module offers. */
    std::vector<const clap_plugin_descriptor*> getDescriptors() const;

    /** The plug-in with this CLAP ID, or nullptr. */
    const clap_plugin_descriptor* findDescriptor (const juce::String& pluginId) const;

    ClapModule (const ClapModule&) = delete;
    ClapModule& operator= (const ClapModule&) = delete;

private:
    explicit ClapModule (juce::File);

    bool load (juce::String& error);

    juce::File file;
    juce::DynamicLibrary library;
    const clap_plugin_entry* entry = nullptr;
    const clap_plugin_factory* factory = nullptr;
    bool initialised = false;
};
