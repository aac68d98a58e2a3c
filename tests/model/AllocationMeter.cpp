#include "AllocationMeter.h"

#include <cstdlib>
#include <new>

namespace quorvane
{
// Every block of operator new carries its size and which meter counted it (0 for none), ahead of the
// bytes handed out (16 bytes, so they stay aligned as malloc's).
struct AllocationCounting
{
    static constexpr std::size_t HEADER = 16;
    static inline AllocationMeter* active = nullptr;
    static inline std::size_t activeNumber = 0;
    static inline std::size_t meters = 0;

    static void* Allocate(std::size_t size)
    {
        AllocationMeter* meter = active;
        if (meter != nullptr && size > meter->m_budget - meter->m_held)
            throw std::bad_alloc();
        auto* block = static_cast<std::size_t*>(std::malloc(size + HEADER));
        if (block == nullptr)
            throw std::bad_alloc();
        block[0] = size;
        block[1] = meter != nullptr ? activeNumber : 0;
        if (meter != nullptr)
        {
            meter->m_held += size;
            if (meter->m_held > meter->m_peak)
                meter->m_peak = meter->m_held;
        }
        return reinterpret_cast<char*>(block) + HEADER;
    }

    static void Free(void* pointer)
    {
        if (pointer == nullptr)
            return;
        auto* block = reinterpret_cast<std::size_t*>(static_cast<char*>(pointer) - HEADER);
        if (active != nullptr && block[1] == activeNumber)
            active->m_held -= block[0];
        std::free(block);
    }
};

AllocationMeter::AllocationMeter(std::size_t budget) : m_budget(budget)
{
    AllocationCounting::active = this;
    AllocationCounting::activeNumber = ++AllocationCounting::meters;
}

AllocationMeter::~AllocationMeter()
{
    AllocationCounting::active = nullptr;
}
} // namespace quorvane

// The global operators are replaced so that every allocation of the test passes the meter.
void* operator new(std::size_t size)
{
    return quorvane::AllocationCounting::Allocate(size);
}

void* operator new[](std::size_t size)
{
    return quorvane::AllocationCounting::Allocate(size);
}

void operator delete(void* pointer) noexcept
{
    quorvane::AllocationCounting::Free(pointer);
}

void operator delete[](void* pointer) noexcept
{
    quorvane::AllocationCounting::Free(pointer);
}

void operator delete(void* pointer, std::size_t) noexcept
{
    quorvane::AllocationCounting::Free(pointer);
}

void operator delete[](void* pointer, std::size_t) noexcept
{
    quorvane::AllocationCounting::Free(pointer);
}
