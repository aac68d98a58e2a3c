#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvane
{
// Counts the memory the program takes through operator new while the meter lives, and can make taking
// more than a budget fail with std::bad_alloc, as when memory runs out. One meter at a time.
class AllocationMeter
{
public:
    explicit AllocationMeter(std::size_t budget = SIZE_MAX);
    AllocationMeter(const AllocationMeter&) = delete;
    AllocationMeter& operator=(const AllocationMeter&) = delete;
    ~AllocationMeter();

    // The most bytes held at once since the meter started.
    std::size_t Peak() const { return m_peak; }

private:
    friend struct AllocationCounting;
    std::size_t m_budget;
    std::size_t m_held = 0;
    std::size_t m_peak = 0;
};
} // namespace quorvane
