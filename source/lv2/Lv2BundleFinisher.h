#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** Completes the Turtle that JUCE's LV2 helper writes into the bundle with what its generator
    cannot say: the plug-in's class, license, contact address, release version and units, the
    audio port names, and presets that carry whole plug-in states instead of program numbers
    (Tarvel ignores program changes, so JUCE's own preset would change nothing).

    Every edit expects the helper's text exactly once; a helper that writes something else
    fails the build instead of yielding a half-finished description. */
class Lv2BundleFinisher
{
public:
    /** A preset of the bundle: the name hosts list and the state chunk it restores. */
    struct Preset
    {
        juce::String label;
        juce::MemoryBlock state;
    };

    /** The plug-in description (dsp.ttl) finished; on failure the error says which edit failed. */
    static juce::Result finishDescription (juce::String& dspTurtle);

    /** The manifest with JUCE's program preset replaced by the given presets. */
    static juce::Result finishManifest (juce::String& manifestTurtle, const std::vector<Preset>& presets);

    /** Finishes dsp.ttl and manifest.ttl in the bundle folder in place. */
    static juce::Result finishBundle (const juce::File& bundle, const std::vector<Preset>& presets);
};
