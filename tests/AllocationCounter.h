#pragma once

#include <atomic>
#include <cstddef>

/** Counts heap allocations made on the calling thread while an instance is alive. */
class AllocationCounter
{
public:
    AllocationCounter();
    ~AllocationCounter();

    std::size_t getCount() const noexcept;

    static void recordAllocation() noexcept;
};
