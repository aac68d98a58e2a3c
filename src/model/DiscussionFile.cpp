/*
 * Tracks byte ranges of one open file, each moving from the file into memory or straight to gone.
 * Add registers ranges; Take reads one on demand, while ReadAhead fills m_texts in slot order for
 * Take to collect later. Both compare the file with the state recorded at construction before
 * reading, and each change of a slot's state goes through Settle, which closes the descriptor once
 * no slot depends on it.
 */
#include "model/DiscussionFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quorvane
{
DiscussionFile::DiscussionFile(int fd) : m_fd(fd)
{
    struct stat info = {};
    // If fstat fails, m_size stays at -1, which no file size equals, so Unchanged reports a
    // change.
    if (m_fd >= 0 && fstat(m_fd, &info) == 0)
    {
        m_size = static_cast<std::int64_t>(info.st_size);
        m_modified = info.st_mtim;
        m_statusChanged = info.st_ctim;
    }
}

DiscussionFile::~DiscussionFile()
{
    Close();
}

void DiscussionFile::Close()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

std::size_t DiscussionFile::Add(std::uint64_t offset, std::uint32_t length)
{
    m_slots.push_back({offset, length, State::InFile});
    ++m_inFile;
    return m_slots.size() - 1;
}

bool DiscussionFile::Unchanged()
{
    if (m_changed)
        return false;
    struct stat info = {};
    m_changed = m_fd < 0 || fstat(m_fd, &info) != 0 || info.st_size != m_size ||
                info.st_mtim.tv_sec != m_modified.tv_sec || info.st_mtim.tv_nsec != m_modified.tv_nsec ||
                // A file replaced under its name has its change time moved as its last name goes; no
                // program can write it then.
                (info.st_nlink > 0 && (info.st_ctim.tv_sec != m_statusChanged.tv_sec ||
                                       info.st_ctim.tv_nsec != m_statusChanged.tv_nsec));
    return !m_changed;
}

std::string DiscussionFile::ReadSlot(const Slot& slot)
{
    std::string text(slot.length, '\0');
    std::size_t done = 0;
    while (done < text.size())
    {
        // pread may return fewer bytes than asked for; the loop then goes on from done.
        const ssize_t got =
            pread(m_fd, text.data() + done, text.size() - done, static_cast<off_t>(slot.offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            // The file was cut short behind our back.
            m_changed = true;
            return {};
        }
        done += static_cast<std::size_t>(got);
    }
    return text;
}

void DiscussionFile::Settle(Slot& slot, State state)
{
    // Only a slot leaving the file lowers the count, so settling one already in memory or gone
    // does not count it twice.
    const bool wasInFile = slot.state == State::InFile;
    slot.state = state;
    // The file is closed as soon as nothing more is to be read from it.
    if (wasInFile && --m_inFile == 0)
        Close();
}

std::string DiscussionFile::Take(std::size_t slot)
{
    if (slot >= m_slots.size())
        return {};
    Slot& place = m_slots[slot];
    std::string text;
    if (place.state == State::InMemory)
        text = std::move(m_texts[slot]);
    else if (place.state == State::InFile && Unchanged())
        text = ReadSlot(place);
    // Settling comes after the read, because it may close the descriptor that ReadSlot uses.
    Settle(place, State::Gone);
    return text;
}

void DiscussionFile::Drop(std::size_t slot)
{
    if (slot >= m_slots.size())
        return;
    if (m_slots[slot].state == State::InMemory)
        std::string().swap(m_texts[slot]);
    Settle(m_slots[slot], State::Gone);
}

bool DiscussionFile::ReadAhead(std::size_t bytes)
{
    if (m_inFile == 0)
        return false;
    if (!Unchanged())
    {
        // What is still in the file can no longer be trusted: it reads as empty.
        for (Slot& slot : m_slots)
        {
            if (slot.state == State::InFile)
                Settle(slot, State::Gone);
        }
        return false;
    }
    // Sized only once, so every slot has to be added before the first read ahead.
    if (m_texts.empty())
        m_texts.resize(m_slots.size());
    std::size_t read = 0;
    // The budget is checked between slots, not within one: with bytes at 100 and three slots of
    // 60, one call reads two (120) and leaves the third.
    while (m_next < m_slots.size() && read < bytes && !m_changed)
    {
        Slot& slot = m_slots[m_next];
        if (slot.state == State::InFile)
        {
            m_texts[m_next] = ReadSlot(slot);
            read += slot.length;
            Settle(slot, m_changed ? State::Gone : State::InMemory);
        }
        ++m_next;
    }
    return m_inFile > 0;
}
} // namespace quorvane
