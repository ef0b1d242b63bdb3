/*
 * Wraps the LV2 descriptor JUCE produces so that restoring state first screens the state text. A
 * value stored under JUCE's state key with the atom String type is passed on only if
 * Lv2StateString::isWellFormed accepts it; otherwise the retrieval returns null, as if the key
 * were absent. instantiate records each instance's URIDs for those two URIs in a map guarded by a
 * mutex, cleanup removes the entry, and restore looks it up before calling JUCE's restore through
 * the screening retrieve function. Every other entry point is passed straight through.
 */
#include "GuardedLv2Descriptor.h"

#include "Lv2StateString.h"

#include <lv2/atom/atom.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cstring>
#include <map>
#include <mutex>

namespace
{
    // JUCE's LV2 wrapper keeps the whole state chunk under this key, as text.
    constexpr const char* stateKeyUri = JucePlugin_LV2URI ":StateString";

    // The two URIDs mapped for one instance, so retrieval can recognise the state entry without
    // mapping again.
    struct InstanceUrids
    {
        LV2_URID stateKey = 0;
        LV2_URID stringType = 0;
    };

    const LV2_Descriptor* juceDescriptor = nullptr;
    const LV2_State_Interface* juceState = nullptr;

    // Written only when instances come and go, read when state is restored: never on the audio thread.
    std::mutex instancesLock;
    std::map<LV2_Handle, InstanceUrids> instances;

    const LV2_URID_Map* findUridMap (const LV2_Feature* const* features)
    {
        // The feature list ends with a null entry; a null list yields no map.
        for (auto feature = features; feature != nullptr && *feature != nullptr; ++feature)
            if (std::strcmp ((*feature)->URI, LV2_URID__map) == 0)
                return static_cast<const LV2_URID_Map*> ((*feature)->data);

        return nullptr;
    }

    LV2_Handle instantiate (const LV2_Descriptor*, double sampleRate, const char* bundlePath,
                            const LV2_Feature* const* features)
    {
        auto* instance = juceDescriptor->instantiate (juceDescriptor, sampleRate, bundlePath, features);
        const auto* map = findUridMap (features);

        // Without a URID map no entry is made, and restore on that instance returns
        // LV2_STATE_ERR_UNKNOWN.
        if (instance != nullptr && map != nullptr)
        {
            const InstanceUrids urids { map->map (map->handle, stateKeyUri), map->map (map->handle, LV2_ATOM__String) };
            const std::lock_guard<std::mutex> lock (instancesLock);
            instances[instance] = urids;
        }

        return instance;
    }

    void cleanup (LV2_Handle instance)
    {
        {
            const std::lock_guard<std::mutex> lock (instancesLock);
            // Removed before JUCE frees the instance, so a handle reused by a later instantiate
            // gets a fresh entry.
            instances.erase (instance);
        }

        juceDescriptor->cleanup (instance);
    }

    struct ScreenedRetrieval
    {
        LV2_State_Retrieve_Function retrieve;
        LV2_State_Handle handle;
        InstanceUrids urids;
    };

    const void* retrieveScreened (LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags)
    {
        const auto& retrieval = *static_cast<const ScreenedRetrieval*> (handle);
        const auto* value = retrieval.retrieve (retrieval.handle, key, size, type, flags);

        // type is read only once the host has returned a value.
        const auto isStateText = value != nullptr && key == retrieval.urids.stateKey && *type == retrieval.urids.stringType;

        if (isStateText && ! Lv2StateString::isWellFormed (static_cast<const char*> (value), *size))
            return nullptr;

        return value;
    }

    LV2_State_Status restore (LV2_Handle instance, LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle,
                              uint32_t flags, const LV2_Feature* const* features)
    {
        // retrieveScreened receives this local struct as its handle; it lives until JUCE's restore
        // returns.
        ScreenedRetrieval retrieval { retrieve, handle, {} };

        {
            const std::lock_guard<std::mutex> lock (instancesLock);
            const auto found = instances.find (instance);

            if (found == instances.end())
                return LV2_STATE_ERR_UNKNOWN;

            retrieval.urids = found->second;
        }

        return juceState->restore (instance, retrieveScreened, &retrieval, flags, features);
    }

    const void* extensionData (const char* uri)
    {
        // Built on the first call. It keeps JUCE's save unchanged and replaces only restore.
        static const LV2_State_Interface screenedState { juceState != nullptr ? juceState->save : nullptr, restore };

        if (juceState != nullptr && std::strcmp (uri, LV2_STATE__interface) == 0)
            return &screenedState;

        return juceDescriptor->extension_data (uri);
    }
}

const LV2_Descriptor* GuardedLv2Descriptor::wrap (const LV2_Descriptor* descriptorToGuard)
{
    if (descriptorToGuard == nullptr)
        return nullptr;

    // Initialised once, from the first descriptor passed in; every later call returns this same
    // copy.
    static const LV2_Descriptor guarded = [descriptorToGuard]
    {
        juceDescriptor = descriptorToGuard;
        // If JUCE offers no state interface, juceState stays null and extensionData forwards every
        // request.
        juceState = static_cast<const LV2_State_Interface*> (descriptorToGuard->extension_data (LV2_STATE__interface));

        auto descriptor = *descriptorToGuard;
        descriptor.instantiate = instantiate;
        descriptor.cleanup = cleanup;
        descriptor.extension_data = extensionData;
        return descriptor;
    }();

    return &guarded;
}
