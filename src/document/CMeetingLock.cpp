#include "document/CMeetingLock.h"

#include "model/Clock.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane
{
namespace
{
constexpr std::size_t MAX_LOCK_BYTES = 4096; // a lock file is a few short lines; more is not one of ours
constexpr std::size_t MAX_VALUE = 256;

// A value as the user may see it: one line of printable characters, of a sensible length.
std::string Clean(std::string value)
{
    if (value.size() > MAX_VALUE)
        value.resize(MAX_VALUE);
    for (char& c : value)
    {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    }
    return value;
}

std::string ProcessName(long pid)
{
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// Whether the process has ended and only waits for its parent to collect it.
bool IsZombie(long pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t name = line.rfind(')');
    return name != std::string::npos && line.size() > name + 2 && line[name + 2] == 'Z';
}

std::string Format(const CMeetingLock::Holder& holder)
{
    return "user=" + holder.user + "\nhost=" + holder.host + "\npid=" + std::to_string(holder.pid) +
           "\nprogram=" + holder.program + "\nsince=" + holder.since + "\n";
}

// What a lock file says; nothing when there is no lock file. A file that is not one of ours is a lock of
// someone unknown.
std::optional<CMeetingLock::Holder> ReadLock(const std::string& path)
{
    // Never waits on a pipe or follows a link put there in its place.
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT ? std::nullopt : std::optional(CMeetingLock::Holder{});
    struct stat info = {};
    std::string text;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
    {
        text.resize(MAX_LOCK_BYTES);
        const ssize_t got = read(fd, text.data(), text.size());
        text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    close(fd);
    CMeetingLock::Holder holder;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        const std::string value = Clean(line.substr(equals + 1));
        if (key == "user")
            holder.user = value;
        else if (key == "host")
            holder.host = value;
        else if (key == "program")
            holder.program = value;
        else if (key == "since")
            holder.since = value;
        else if (key == "pid")
        {
            char* rest = nullptr;
            errno = 0;
            const long pid = std::strtol(value.c_str(), &rest, 10);
            holder.pid = errno == 0 && rest != value.c_str() && *rest == '\0' && pid > 0 ? pid : 0;
        }
    }
    return holder;
}

// Whether the process the lock names is gone: only a process on this host can be looked at.
bool IsStale(const CMeetingLock::Holder& holder, const CMeetingLock::Holder& self)
{
    if (holder.pid <= 0 || holder.host.empty() || holder.host != self.host)
        return false;
    if ((kill(static_cast<pid_t>(holder.pid), 0) != 0 && errno == ESRCH) || IsZombie(holder.pid))
        return true;
    // The number was given to another program since.
    const std::string running = ProcessName(holder.pid);
    return !holder.program.empty() && !running.empty() && running != holder.program;
}
} // namespace

std::string CMeetingLock::Holder::Describe() const
{
    std::string text = user.empty() ? "an unknown user" : user;
    if (!host.empty())
        text += " on host " + host;
    if (pid > 0)
        text += " (process " + std::to_string(pid) + ")";
    if (!since.empty())
        text += " since " + since;
    return text;
}

std::string CMeetingLock::LockPath(const std::string& meetingPath)
{
    const std::filesystem::path meeting(meetingPath);
    return (meeting.parent_path() / ("." + meeting.filename().string() + ".lock")).string();
}

CMeetingLock::Holder CMeetingLock::Self()
{
    Holder self;
    const passwd* account = getpwuid(geteuid());
    if (account != nullptr && account->pw_name != nullptr)
        self.user = account->pw_name;
    else if (const char* name = std::getenv("USER"))
        self.user = name;
    else
        self.user = std::to_string(geteuid());
    self.user = Clean(self.user);
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) == 0)
        self.host = Clean(host);
    self.pid = static_cast<long>(getpid());
    self.program = Clean(ProcessName(self.pid));
    const DateTime now = Clock::Now();
    char since[32] = {};
    std::snprintf(since, sizeof since, "%04u-%02u-%02u %02u:%02u", unsigned{now.year}, unsigned{now.month},
                  unsigned{now.day}, unsigned{now.hour}, unsigned{now.minute});
    self.since = since;
    return self;
}

std::optional<CMeetingLock::Holder> CMeetingLock::OtherHolder(const std::string& meetingPath)
{
    const std::optional<Holder> holder = ReadLock(LockPath(meetingPath));
    if (!holder)
        return std::nullopt;
    const Holder self = Self();
    if (holder->pid == self.pid && holder->host == self.host)
        return std::nullopt;
    if (IsStale(*holder, self))
        return std::nullopt;
    return holder;
}

bool CMeetingLock::Take(const std::string& meetingPath)
{
    Release();
    const std::string path = LockPath(meetingPath);
    // Written whole under another name first, so nobody reads half a lock.
    std::string temporary = path + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    const std::string text = Format(Self());
    struct stat info = {};
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                         fchmod(fd, 0644) == 0 && fstat(fd, &info) == 0;
    close(fd);
    if (!written || rename(temporary.c_str(), path.c_str()) != 0)
    {
        unlink(temporary.c_str());
        return false;
    }
    m_path = path;
    m_device = static_cast<std::uint64_t>(info.st_dev);
    m_inode = static_cast<std::uint64_t>(info.st_ino);
    return true;
}

void CMeetingLock::Release()
{
    if (m_path.empty())
        return;
    // Another copy opened it anyway and wrote its own lock: that one stays.
    struct stat info = {};
    if (lstat(m_path.c_str(), &info) == 0 && static_cast<std::uint64_t>(info.st_dev) == m_device &&
        static_cast<std::uint64_t>(info.st_ino) == m_inode)
        unlink(m_path.c_str());
    m_path.clear();
}
} // namespace quorvane
