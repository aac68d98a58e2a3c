#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace quorvane
{
// The discussions of a meeting file, left in the file while the rest of it was read, so that a large
// meeting opens without first copying every discussion into memory. Each one is read when it is first
// asked for, or ahead of that in pieces (ReadAhead); once every one is in memory the file is closed.
// Should the file be changed in place meanwhile (its size, modification time or change time differ from
// when it was opened; a program can put the modification time back, not the change time, which only a
// file that still has a name is asked for), what was not read yet reads as empty and Changed() says so.
class DiscussionFile
{
public:
    // Takes the open file descriptor; its current size and time are what later reads check against.
    explicit DiscussionFile(int fd);
    DiscussionFile(const DiscussionFile&) = delete;
    DiscussionFile& operator=(const DiscussionFile&) = delete;
    ~DiscussionFile();

    // Registers length bytes at offset and returns the slot to take them by.
    std::size_t Add(std::uint64_t offset, std::uint32_t length);
    // The slot's bytes, handed over once; a slot taken or dropped before reads as empty.
    std::string Take(std::size_t slot);
    // The slot's bytes will not be wanted.
    void Drop(std::size_t slot);
    // Reads about bytes more of the slots not yet in memory, in file order (SIZE_MAX: all of them). False
    // once none is left.
    bool ReadAhead(std::size_t bytes);
    bool Changed() const { return m_changed; }
    // Whether some slot is still only in the file.
    bool Pending() const { return m_inFile > 0; }

private:
    enum class State : std::uint8_t
    {
        InFile,
        InMemory,
        Gone
    };
    struct Slot
    {
        std::uint64_t offset;
        std::uint32_t length;
        State state;
    };

    bool Unchanged();
    std::string ReadSlot(const Slot& slot);
    // The slot's bytes are no longer only in the file.
    void Settle(Slot& slot, State state);
    void Close();

    int m_fd;
    std::int64_t m_size = -1;
    timespec m_modified = {};
    timespec m_statusChanged = {};
    bool m_changed = false;
    std::vector<Slot> m_slots;
    // The texts read ahead, by slot; made at the first read ahead.
    std::vector<std::string> m_texts;
    std::size_t m_inFile = 0; // slots whose bytes are only in the file
    std::size_t m_next = 0;   // read ahead has passed the slots before this one
};
} // namespace quorvane
