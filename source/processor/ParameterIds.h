#pragma once

#include <array>

/** The host-visible parameter IDs, in the host's parameter order. */
namespace ParameterIds
{
    inline constexpr const char* power = "power";
    inline constexpr const char* width = "width";
    inline constexpr const char* monoBassEnabled = "monoBassEnabled";
    inline constexpr const char* monoBassFreq = "monoBassFreq";
    inline constexpr const char* balance = "balance";
    inline constexpr const char* mono = "mono";
    inline constexpr const char* sideMonitor = "sideMonitor";
    inline constexpr const char* swapLR = "swapLR";
    inline constexpr const char* invertL = "invertL";
    inline constexpr const char* invertR = "invertR";
    inline constexpr const char* output = "output";

    inline constexpr std::array<const char*, 11> all { power, width, monoBassEnabled, monoBassFreq, balance,
                                                       mono, sideMonitor, swapLR, invertL, invertR, output };
}
