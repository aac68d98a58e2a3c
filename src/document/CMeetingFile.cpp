#include "document/CMeetingFile.h"

#include "document/AppTitle.h"
#include "model/CMeeting.h"
#include "model/CMinutesArchive.h"

#include "model/DiscussionFile.h"

#include <cerrno>
#include <cstdint>
#include <ext/stdio_filebuf.h>
#include <fcntl.h>
#include <istream>
#include <iterator>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quorvane
{
namespace
{
Failure CannotOpen(const std::string& path, int error)
{
    if (error == ENOENT)
        return {FailureKind::CannotOpen, path + " was not found.", APP_TITLE, MessageIcon::Warning, ""};
    return {FailureKind::CannotOpen, "Cannot open " + path + ".", APP_TITLE, MessageIcon::Warning,
            SystemReason(error)};
}

// Opens path for reading and describes it in info. A folder is no file, though the system lets it be
// opened.
ResultOf<int> OpenDescriptor(const std::string& path, struct stat& info)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return CannotOpen(path, errno);
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode))
    {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        close(fd);
        return CannotOpen(path, error);
    }
    return fd;
}

// Copies the first size bytes of fd into out; false on any failure or when fd has fewer.
bool CopyBytes(int fd, int out, std::int64_t size)
{
    off_t from = 0;
    std::int64_t done = 0;
    // In the kernel first: a file system that can share the blocks makes the copy at no cost.
    while (done < size)
    {
        const ssize_t copied =
            copy_file_range(fd, &from, out, nullptr, static_cast<std::size_t>(size - done), 0);
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied <= 0)
            break;
        done += copied;
    }
    std::vector<char> buffer;
    while (done < size)
    {
        buffer.resize(1 << 20);
        const ssize_t got = pread(fd, buffer.data(), buffer.size(), static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        for (ssize_t written = 0; written < got;)
        {
            const ssize_t put = pwrite(out, buffer.data() + written, static_cast<std::size_t>(got - written),
                                       static_cast<off_t>(done + written));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                return false;
            written += put;
        }
        done += got;
    }
    return true;
}

// An unnamed file of the user's own in folder holding the first size bytes of fd; -1 when there is none.
int PrivateCopy(int fd, std::int64_t size, const std::string& folder)
{
    if (folder.empty())
        return -1;
    int copy = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (copy < 0)
    {
        // A file system without unnamed files: a named one, unnamed at once.
        std::string name = folder + "/meeting-XXXXXX";
        copy = mkostemp(name.data(), O_CLOEXEC);
        if (copy < 0)
            return -1;
        unlink(name.c_str());
    }
    if (!CopyBytes(fd, copy, size))
    {
        close(copy);
        return -1;
    }
    return copy;
}

// Reads the meeting from fd (closed at the end), whose file is described by info. With leave, long
// discussions stay in the file, read later through another descriptor of the same open file.
Result Load(int fd, const struct stat& info, CMeeting& meeting, int* version, bool leave)
{
    const int later = leave ? fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
    __gnu_cxx::stdio_filebuf<char> buffer(fd, std::ios::in | std::ios::binary);
    std::istream in(&buffer);
    CMinutesArchive archive(in);
    if (later >= 0 && S_ISREG(info.st_mode))
        archive.LeaveDiscussionsIn(std::make_shared<DiscussionFile>(later));
    else if (later >= 0)
        close(later);
    const Result loaded = meeting.Load(archive);
    if (version != nullptr)
        *version = archive.GetVersion();
    return loaded;
}
} // namespace

ResultOf<std::ifstream> CMeetingFile::OpenForReading(const std::string& path)
{
    struct stat info = {};
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return CannotOpen(path, EISDIR);
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return CannotOpen(path, errno != 0 ? errno : ENOENT);
    return ResultOf<std::ifstream>(std::move(in));
}

ResultOf<std::string> CMeetingFile::ReadAll(const std::string& path)
{
    ResultOf<std::ifstream> opened = OpenForReading(path);
    if (!opened)
        return opened.GetFailure();
    std::ifstream in = std::move(opened).Value();
    try
    {
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (in.bad())
            return CannotOpen(path, errno != 0 ? errno : EIO);
        return bytes;
    }
    catch (const std::bad_alloc&)
    {
        return CannotOpen(path, ENOMEM);
    }
}

Result CMeetingFile::Read(const std::string& path, CMeeting& meeting, int* version)
{
    struct stat info = {};
    const ResultOf<int> opened = OpenDescriptor(path, info);
    if (!opened)
        return opened.GetFailure();
    const int fd = opened.Value();
    // The discussions stay in the file until they are needed: the file is read through one descriptor
    // and they are read later through another of the same open file, so a file replaced meanwhile under
    // the same name cannot mix in.
    return Load(fd, info, meeting, version, true);
}

Result CMeetingFile::ReadPrivateCopy(const std::string& path, CMeeting& meeting,
                                     const std::string& copyFolder, FileStamp& stamp)
{
    struct stat info = {};
    const ResultOf<int> opened = OpenDescriptor(path, info);
    if (!opened)
        return opened.GetFailure();
    const int fd = opened.Value();
    stamp = FileStamp::Of(info);
    if (!S_ISREG(info.st_mode))
        return Load(fd, info, meeting, nullptr, false);
    // A copy made while another program writes is made again, so it is one state of the file.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        const int copy = PrivateCopy(fd, static_cast<std::int64_t>(info.st_size), copyFolder);
        struct stat after = {};
        if (fstat(fd, &after) != 0)
            after = info;
        if (copy >= 0 && FileStamp::Of(after) == stamp)
        {
            close(fd);
            struct stat copied = {};
            if (fstat(copy, &copied) != 0)
                copied = info;
            lseek(copy, 0, SEEK_SET);
            stamp.digest = FileStamp::Digest(copy);
            return Load(copy, copied, meeting, nullptr, true);
        }
        if (copy >= 0)
            close(copy);
        info = after;
        stamp = FileStamp::Of(info);
        if (copy < 0)
            break;
    }
    // No copy: nothing may stay behind in a file that can change.
    stamp.digest = FileStamp::Digest(fd);
    lseek(fd, 0, SEEK_SET);
    return Load(fd, info, meeting, nullptr, false);
}

Result CMeetingFile::Write(const std::string& path, const CMeeting& meeting, CAtomicFileWriter::Links links,
                           const CAtomicFileWriter::StreamWrapper& wrap)
{
    const Result written = CAtomicFileWriter::Write(
        path, links,
        [&meeting](std::ostream& out)
        {
            CMinutesArchive archive(out);
            meeting.Save(archive);
            archive.Flush();
        },
        wrap);
    if (written)
        return {};
    return Result::Fail(FailureKind::CannotWrite, "The meeting could not be saved to " + path + ".",
                        APP_TITLE, MessageIcon::Warning, written.GetFailure().text);
}
} // namespace quorvane
