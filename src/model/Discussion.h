#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace quorvane
{
class DiscussionFile;

// An item's discussion: the bytes exactly as the editor streamed them (empty = none), either in memory or
// still in the meeting file it was read from, until someone asks for them.
class Discussion
{
public:
    Discussion() = default;
    explicit Discussion(std::string text) : m_text(std::move(text)) {}
    Discussion(std::shared_ptr<DiscussionFile> file, std::size_t slot) : m_file(std::move(file)), m_slot(slot)
    {
    }
    Discussion(Discussion&& other) noexcept = default;
    Discussion& operator=(Discussion&& other) noexcept;
    Discussion(const Discussion&) = delete;
    Discussion& operator=(const Discussion&) = delete;
    ~Discussion();

    // Reads the bytes from the file the first time.
    const std::string& Text() const;

private:
    void Release();

    mutable std::string m_text;
    mutable std::shared_ptr<DiscussionFile> m_file;
    std::size_t m_slot = 0;
};
} // namespace quorvane
