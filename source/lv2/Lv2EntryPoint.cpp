#include "GuardedLv2Descriptor.h"

// This target compiles JUCE's LV2 entry point as juceLv2Descriptor (see source/CMakeLists.txt),
// so the lv2.h included above declared it under that name; hosts look up the guarded one below.
#undef lv2_descriptor

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index);

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    return GuardedLv2Descriptor::wrap (juceLv2Descriptor (index));
}
