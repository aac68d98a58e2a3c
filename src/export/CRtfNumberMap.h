#pragma once

#include <unordered_map>
#include <vector>

namespace quorvane
{
// The renumbering map of a font or colour table: pairs (number in the discussion, number in the
// export), where the first pair for a number counts and a number without a pair maps to 0. Small
// numbers, all that real tables use, are looked up by index; others by hash.
class CRtfNumberMap
{
public:
    // Every table merge starts with this, so it costs no more than the pairs added since the last one:
    // a hash map's clear would touch all its buckets, however few pairs it holds.
    void Clear()
    {
        m_small.clear();
        if (!m_large.empty())
            m_large = {};
    }

    void Add(int number, int mapped)
    {
        if (number >= 0 && number < SMALL_LIMIT)
        {
            const auto index = static_cast<std::size_t>(number);
            if (index >= m_small.size())
                m_small.resize(index + 1, NONE);
            if (m_small[index] == NONE)
                m_small[index] = mapped;
        }
        else
        {
            m_large.emplace(number, mapped);
        }
    }

    int Find(int number) const
    {
        if (number >= 0 && number < SMALL_LIMIT)
        {
            const auto index = static_cast<std::size_t>(number);
            return index < m_small.size() && m_small[index] != NONE ? m_small[index] : 0;
        }
        const auto found = m_large.find(number);
        return found == m_large.end() ? 0 : found->second;
    }

private:
    // Filling the vector up to a number costs that many steps, so the limit stays small.
    static constexpr int SMALL_LIMIT = 256;
    static constexpr int NONE = -1; // export numbers are never negative

    std::vector<int> m_small;
    std::unordered_map<int, int> m_large;
};
} // namespace quorvane
