#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quorvane
{
// The lock file beside an open meeting file: ".NAME.lock" in the meeting's folder, a few lines of text
// that name the user, the host and the process of the copy of the program that has the meeting open, and
// since when. A second opening reads who has it; the lock goes when the meeting is closed, and a lock
// whose process is gone on this host is stale and counts for nothing.
class CMeetingLock
{
public:
    struct Holder
    {
        std::string user;
        std::string host;
        long pid = 0;
        std::string program; // the process's name, to tell a process number taken by another program
        std::string since;   // local time, "2026-12-15 09:10"

        // "alice on host box (process 1234) since 2026-12-15 09:10", with what the lock file tells.
        std::string Describe() const;
    };

    CMeetingLock() = default;
    ~CMeetingLock() { Release(); }
    CMeetingLock(const CMeetingLock&) = delete;
    CMeetingLock& operator=(const CMeetingLock&) = delete;

    static std::string LockPath(const std::string& meetingPath);
    // This process, as its lock file names it.
    static Holder Self();
    // Who else has the meeting open: nothing when there is no lock, when it is stale, or when it is this
    // process's own.
    static std::optional<Holder> OtherHolder(const std::string& meetingPath);

    // Takes the lock of the meeting for this process, replacing any other (the one held before is let
    // go). False when no lock file can be written there (a folder the user may not write): the meeting is
    // open without one.
    bool Take(const std::string& meetingPath);
    // Removes the lock file, if it is still the one this process wrote.
    void Release();

private:
    std::string m_path;
    std::uint64_t m_device = 0;
    std::uint64_t m_inode = 0;
};
} // namespace quorvane
