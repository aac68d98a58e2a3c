#include "platform/CAtomicFileWriter.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string_view>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quorvane
{
namespace
{

constexpr char SUFFIX_LETTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t SUFFIX_LENGTH = 8;
constexpr const char* NOT_WRITTEN = "The data could not be written.";

// An output stream buffer over a file descriptor that remembers why a write failed.
class FileDescriptorBuffer : public std::streambuf
{
public:
    explicit FileDescriptorBuffer(int fd) : m_fd(fd), m_buffer(64 * 1024) { Reset(); }

    int Error() const { return m_error; }

protected:
    int_type overflow(int_type ch) override
    {
        if (!Drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(ch, traits_type::eof()))
        {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }

    // A piece larger than the buffer (an export body of a hundred megabytes) goes to the file as it is
    // instead of being copied through the buffer.
    std::streamsize xsputn(const char* data, std::streamsize count) override
    {
        if (count < static_cast<std::streamsize>(m_buffer.size()))
            return std::streambuf::xsputn(data, count);
        if (!Drain() || !WriteAll(data, static_cast<std::size_t>(count)))
            return 0;
        return count;
    }

    int sync() override { return Drain() ? 0 : -1; }

private:
    void Reset() { setp(m_buffer.data(), m_buffer.data() + m_buffer.size()); }

    bool Drain()
    {
        if (!WriteAll(pbase(), static_cast<std::size_t>(pptr() - pbase())))
            return false;
        Reset();
        return true;
    }

    bool WriteAll(const char* data, std::size_t left)
    {
        if (m_error != 0)
            return false;
        while (left > 0)
        {
            const ssize_t written = ::write(m_fd, data, left);
            if (written < 0)
            {
                if (errno == EINTR)
                    continue;
                m_error = errno;
                return false;
            }
            data += written;
            left -= static_cast<std::size_t>(written);
        }
        return true;
    }

    int m_fd;
    std::vector<char> m_buffer;
    int m_error = 0;
};

Failure Fail(std::string text)
{
    return {FailureKind::CannotWrite, std::move(text), {}};
}

// The file that will really be replaced, and what it is when it exists already.
struct Target
{
    std::string real;
    bool exists = false;
    struct stat info = {};
};

std::optional<std::string> RefusedFile(const struct stat& info, CAtomicFileWriter::Links links)
{
    if (!S_ISREG(info.st_mode))
        return S_ISDIR(info.st_mode) ? SystemReason(EISDIR) : "It is not a regular file.";
    if (links == CAtomicFileWriter::Links::Refuse && info.st_uid != geteuid())
        return "It belongs to another user.";
    return std::nullopt;
}

ResultOf<Target> ResolveTarget(const std::string& path, CAtomicFileWriter::Links links)
{
    Target target;
    target.real = path;
    if (lstat(path.c_str(), &target.info) != 0)
    {
        if (errno == ENOENT)
            return target;
        return Fail(SystemReason(errno));
    }
    if (S_ISLNK(target.info.st_mode))
    {
        if (links == CAtomicFileWriter::Links::Refuse)
            return Fail("It is a symbolic link, which is never followed here.");
        char* resolved = realpath(path.c_str(), nullptr);
        if (resolved == nullptr)
            return Fail(SystemReason(errno));
        target.real = resolved;
        std::free(resolved);
        if (stat(target.real.c_str(), &target.info) != 0)
            return Fail(SystemReason(errno));
    }
    if (const std::optional<std::string> refused = RefusedFile(target.info, links))
        return Fail(*refused);
    // The folder alone would let a rename replace it: the file itself must be writable for the user.
    if (faccessat(AT_FDCWD, target.real.c_str(), W_OK, AT_EACCESS) != 0)
        return Fail(SystemReason(errno));
    target.exists = true;
    return target;
}

// The start of every hidden name made for name in folder: ".NAME." with NAME cut at a character
// boundary where the whole name, with its random end, would be longer than the folder allows.
std::string HiddenPrefix(const std::string& folder, const std::string& name)
{
    long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
    if (longest <= 0)
        longest = NAME_MAX;
    const std::size_t room = static_cast<std::size_t>(longest) - 2 - SUFFIX_LENGTH;
    std::size_t keep = std::min(name.size(), room);
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    return "." + name.substr(0, keep) + ".";
}

std::string RandomSuffix()
{
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(SUFFIX_LETTERS) - 2);
    std::string suffix;
    for (std::size_t i = 0; i < SUFFIX_LENGTH; ++i)
        suffix += SUFFIX_LETTERS[pick(generator)];
    return suffix;
}

bool IsHiddenName(std::string_view entry, const std::string& prefix)
{
    return entry.size() == prefix.size() + SUFFIX_LENGTH && entry.substr(0, prefix.size()) == prefix &&
           entry.substr(prefix.size()).find_first_not_of(SUFFIX_LETTERS) == std::string_view::npos;
}

// Removes the hidden files of earlier saves of the same target that were killed before they finished.
// A save holds a lock on its file until the file has its final name, so one still running is left alone.
void RemoveLeftOvers(const std::string& folder, const std::string& prefix)
{
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return;
    const int dirFd = dirfd(dir);
    while (const dirent* entry = readdir(dir))
    {
        if (!IsHiddenName(entry->d_name, prefix))
            continue;
        const int fd =
            openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info = {};
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlinkat(dirFd, entry->d_name, 0);
        close(fd);
    }
    closedir(dir);
}

// The file the new content is written to: unnamed, or (where the file system has no unnamed files, or
// /proc is not there to name one) a hidden file with its name in temp.
struct ContentFile
{
    int fd = -1;
    std::string temp;
};

bool CanNameUnnamedFiles()
{
    struct stat info = {};
    return stat("/proc/self/fd", &info) == 0 && S_ISDIR(info.st_mode);
}

// Gives the unnamed file fd the name path; false with errno set when it cannot.
bool Name(int fd, const std::string& path)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Opens the content file; fd is negative and errno set when neither kind can be made.
ContentFile CreateContentFile(const std::string& folder, const std::string& prefix)
{
    ContentFile file;
    if (CanNameUnnamedFiles())
    {
        file.fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        // Older kernels take O_TMPFILE for O_DIRECTORY and answer EISDIR.
        if (file.fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
            return file;
    }
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        file.temp = folder + "/" + prefix + RandomSuffix();
        file.fd = open(file.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (file.fd >= 0 || errno != EEXIST)
            break;
    }
    if (file.fd < 0)
        file.temp.clear();
    return file;
}

// Runs produce over sink; what went wrong, if anything: the exception's text or the stream failing.
std::optional<std::string> Produce(std::streambuf& sink, const CAtomicFileWriter::Producer& produce,
                                   const CAtomicFileWriter::StreamWrapper& wrap)
{
    const std::unique_ptr<std::streambuf> wrapped = wrap ? wrap(sink) : nullptr;
    std::ostream out(wrapped ? wrapped.get() : &sink);
    try
    {
        produce(out);
        out.flush();
    }
    catch (const std::exception& e)
    {
        return std::string(e.what());
    }
    if (!out || sink.pubsync() != 0)
        return std::string(NOT_WRITTEN);
    return std::nullopt;
}

// Writes the content to fd and brings it to the disk.
Result WriteContent(int fd, const CAtomicFileWriter::Producer& produce,
                    const CAtomicFileWriter::StreamWrapper& wrap)
{
    FileDescriptorBuffer file(fd);
    if (const std::optional<std::string> problem = Produce(file, produce, wrap))
        return Fail(file.Error() != 0 ? SystemReason(file.Error()) : *problem);
    if (fsync(fd) != 0)
        return Fail(SystemReason(errno));
    return {};
}

// The new file takes the replaced one's owner and group where the process may give them (root saving
// another user's file leaves it theirs), then its permissions (a change of owner clears set-id bits).
void KeepOwnerAndPermissions(int fd, const struct stat& info)
{
    if ((info.st_uid != geteuid() || info.st_gid != getegid()) && fchown(fd, info.st_uid, info.st_gid) != 0 &&
        fchown(fd, static_cast<uid_t>(-1), info.st_gid) != 0)
    {
        // Neither could be given: the file is the user's own, as any new file would be.
    }
    fchmod(fd, info.st_mode & 07777);
}

// For a file the user may write in a folder the user may not: the whole content is made in memory first,
// room for it is claimed on the disk, and only then is the file overwritten.
Result WriteInPlace(const Target& target, CAtomicFileWriter::Links links,
                    const CAtomicFileWriter::Producer& produce, const CAtomicFileWriter::StreamWrapper& wrap)
{
    std::stringbuf memory;
    if (const std::optional<std::string> problem = Produce(memory, produce, wrap))
        return Fail(*problem);
    const std::string content = std::move(memory).str();

    const int fd = open(target.real.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Fail(SystemReason(errno));
    std::optional<std::string> problem;
    struct stat info = {};
    if (fstat(fd, &info) != 0)
        problem = SystemReason(errno);
    else
        problem = RefusedFile(info, links);
    const auto size = static_cast<off_t>(content.size());
    rlimit largest = {};
    if (!problem && getrlimit(RLIMIT_FSIZE, &largest) == 0 && largest.rlim_cur != RLIM_INFINITY &&
        content.size() > largest.rlim_cur)
        problem = SystemReason(EFBIG);
    if (!problem && size > 0 && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS)
        problem = SystemReason(errno);
    if (!problem)
    {
        FileDescriptorBuffer file(fd);
        if (file.sputn(content.data(), size) != size || file.pubsync() != 0)
            problem = SystemReason(file.Error());
        else if (ftruncate(fd, size) != 0 || fsync(fd) != 0)
            problem = SystemReason(errno);
    }
    close(fd);
    if (problem)
        return Fail(*problem);
    return {};
}

void SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        fsync(fd);
        close(fd);
    }
}
} // namespace

Result CAtomicFileWriter::Write(const std::string& target, Links links, const Producer& produce,
                                const StreamWrapper& wrap)
{
    const ResultOf<Target> resolved = ResolveTarget(target, links);
    if (!resolved)
        return resolved.Outcome();
    const Target& real = resolved.Value();
    const std::filesystem::path realPath(real.real);
    std::string folder = realPath.parent_path().string();
    if (folder.empty())
        folder = ".";
    const std::string prefix = HiddenPrefix(folder, realPath.filename().string());
    RemoveLeftOvers(folder, prefix);

    ContentFile file = CreateContentFile(folder, prefix);
    if (file.fd < 0)
    {
        if ((errno == EACCES || errno == EPERM) && real.exists)
            return WriteInPlace(real, links, produce, wrap);
        return Fail(SystemReason(errno));
    }
    // Held until the file has its final name, so no other save takes it for a left-over.
    flock(file.fd, LOCK_EX | LOCK_NB);
    if (real.exists)
        KeepOwnerAndPermissions(file.fd, real.info);

    Result written = WriteContent(file.fd, produce, wrap);
    bool named = false;
    if (written && file.temp.empty())
    {
        // A new file takes its name at once; one that replaces another goes through a hidden name.
        named = !real.exists && Name(file.fd, real.real);
        if (!named && !real.exists && errno != EEXIST)
            written = Fail(SystemReason(errno));
        for (int attempt = 0; written && !named && file.temp.empty() && attempt < 100; ++attempt)
        {
            const std::string temp = folder + "/" + prefix + RandomSuffix();
            if (Name(file.fd, temp))
                file.temp = temp;
            else if (errno != EEXIST)
                written = Fail(SystemReason(errno));
        }
    }
    if (written && !named && rename(file.temp.c_str(), real.real.c_str()) != 0)
        written = Fail(SystemReason(errno));
    if (!written && !file.temp.empty())
        unlink(file.temp.c_str());
    close(file.fd);
    if (written)
        SyncFolder(folder);
    return written;
}
} // namespace quorvane
