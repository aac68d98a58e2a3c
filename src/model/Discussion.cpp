/*
 * Fetches a discussion from its file on first request and keeps it, or drops the slot unread.
 */
#include "model/Discussion.h"

#include "model/DiscussionFile.h"

#include <utility>

namespace quorvane
{
Discussion& Discussion::operator=(Discussion&& other) noexcept
{
    if (this != &other)
    {
        Release();
        m_text = std::move(other.m_text);
        m_file = std::move(other.m_file);
        m_slot = other.m_slot;
    }
    return *this;
}

Discussion::~Discussion()
{
    Release();
}

void Discussion::Release()
{
    if (m_file != nullptr)
        std::exchange(m_file, nullptr)->Drop(m_slot);
}

const std::string& Discussion::Text() const
{
    // The pointer is cleared as it is used, so later calls return the kept text.
    if (m_file != nullptr)
        m_text = std::exchange(m_file, nullptr)->Take(m_slot);
    return m_text;
}
} // namespace quorvane
