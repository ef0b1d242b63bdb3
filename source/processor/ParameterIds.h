/*
 * Names each parameter's ID string once, taking it from the parameter table so the two cannot
 * drift apart. It also builds all, the IDs in the table's host order.
 */
#pragma once

#include "ParameterTable.h"

/** The host-visible parameter IDs by name, as the parameter table declares them. */
namespace ParameterIds
{
    inline constexpr const char* power = Parameters::power.id;
    inline constexpr const char* width = Parameters::width.id;
    inline constexpr const char* monoBassEnabled = Parameters::monoBassEnabled.id;
    inline constexpr const char* monoBassFreq = Parameters::monoBassFreq.id;
    inline constexpr const char* balance = Parameters::balance.id;
    inline constexpr const char* mono = Parameters::mono.id;
    inline constexpr const char* sideMonitor = Parameters::sideMonitor.id;
    inline constexpr const char* swapLR = Parameters::swapLR.id;
    inline constexpr const char* invertL = Parameters::invertL.id;
    inline constexpr const char* invertR = Parameters::invertR.id;
    inline constexpr const char* output = Parameters::output.id;

    /** Every ID, in the host's parameter order. */
    inline constexpr auto all = []
    {
        /* Filled by a constexpr lambda, so all is made at compile time with the same length and
           order as Parameters::all. */
        std::array<const char*, Parameters::all.size()> ids {};
        for (std::size_t i = 0; i < ids.size(); ++i)
            ids[i] = Parameters::all[i]->id;
        return ids;
    }();
}
