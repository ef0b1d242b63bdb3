#pragma once

#include <lv2/core/lv2.h>

/** Tarvel's LV2 descriptor: JUCE's, with a state interface that screens the state text a host
    hands back before JUCE decodes it. Malformed state is then ignored, as a malformed VST3
    chunk is, where JUCE alone would throw through the host. Instance handles stay JUCE's own,
    so the editor's instance access keeps working. */
class GuardedLv2Descriptor
{
public:
    /** The guarded counterpart of JUCE's descriptor, or nullptr when there is none. */
    static const LV2_Descriptor* wrap (const LV2_Descriptor* juceDescriptor);
};
