/*
 * Counts heap allocations made on one thread, for tests. The global new and delete operators below
 * send every allocation in the test binary through allocate, which calls recordAllocation. The
 * count and the on/off switch are thread-local, so only allocations on the thread that owns a live
 * AllocationCounter are counted. Creating a counter resets the count to zero, and destroying it
 * stops counting.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
    thread_local bool counting = false;
    thread_local std::size_t allocations = 0;

    void* allocate (std::size_t size)
    {
        AllocationCounter::recordAllocation();
        // A zero-byte request asks for one byte, because malloc may return null for zero bytes and
        // that would throw here.
        if (auto* memory = std::malloc (size == 0 ? 1 : size))
            return memory;
        // Throwing is how a replaced operator new must report failure.
        throw std::bad_alloc();
    }
}

AllocationCounter::AllocationCounter()
{
    allocations = 0;
    counting = true;
}

AllocationCounter::~AllocationCounter() { counting = false; }

std::size_t AllocationCounter::getCount() const noexcept { return allocations; }

void AllocationCounter::recordAllocation() noexcept
{
    if (counting)
        ++allocations;
}

// Sized deallocation is declared by <new> only where the compiler enables it.
#if ! defined (__cpp_sized_deallocation)
void operator delete (void* memory, std::size_t) noexcept;
void operator delete[] (void* memory, std::size_t) noexcept;
#endif

// Every allocation in the test binary passes through here.
void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void operator delete (void* memory) noexcept { std::free (memory); }
void operator delete[] (void* memory) noexcept { std::free (memory); }
void operator delete (void* memory, std::size_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::size_t) noexcept { std::free (memory); }
