#include "document/CMeetingFile.h"

#include "document/AppTitle.h"
#include "model/CMeeting.h"
#include "model/CMinutesArchive.h"

#include "model/DiscussionFile.h"

#include <cerrno>
#include <ext/stdio_filebuf.h>
#include <fcntl.h>
#include <istream>
#include <iterator>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quorvane
{
namespace
{
quorvane::Failure CannotOpen(const std::string& path, int error)
{
    if (error == ENOENT)
        return {quorvane::FailureKind::CannotOpen, path + " was not found.", quorvane::APP_TITLE,
                quorvane::MessageIcon::Warning, ""};
    return {quorvane::FailureKind::CannotOpen, "Cannot open " + path + ".", quorvane::APP_TITLE,
            quorvane::MessageIcon::Warning, quorvane::SystemReason(error)};
}
} // namespace

quorvane::ResultOf<std::ifstream> CMeetingFile::OpenForReading(const std::string& path)
{
    struct stat info = {};
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return CannotOpen(path, EISDIR);
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return CannotOpen(path, errno != 0 ? errno : ENOENT);
    return quorvane::ResultOf<std::ifstream>(std::move(in));
}

quorvane::ResultOf<std::string> CMeetingFile::ReadAll(const std::string& path)
{
    quorvane::ResultOf<std::ifstream> opened = OpenForReading(path);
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

quorvane::Result CMeetingFile::Read(const std::string& path, CMeeting& meeting, int* version)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return CannotOpen(path, errno);
    struct stat info = {};
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode))
    {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        close(fd);
        return CannotOpen(path, error);
    }
    // The discussions stay in the file until they are needed: the file is read through one descriptor
    // and they are read later through another of the same open file, so a file replaced meanwhile under
    // the same name cannot mix in.
    const int later = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    __gnu_cxx::stdio_filebuf<char> buffer(fd, std::ios::in | std::ios::binary);
    std::istream in(&buffer);
    CMinutesArchive archive(in);
    if (later >= 0 && S_ISREG(info.st_mode))
        archive.LeaveDiscussionsIn(std::make_shared<quorvane::DiscussionFile>(later));
    else if (later >= 0)
        close(later);
    const quorvane::Result loaded = meeting.Load(archive);
    if (version != nullptr)
        *version = archive.GetVersion();
    return loaded;
}

quorvane::Result CMeetingFile::Write(const std::string& path, const CMeeting& meeting,
                                     CAtomicFileWriter::Links links,
                                     const CAtomicFileWriter::StreamWrapper& wrap)
{
    const quorvane::Result written = CAtomicFileWriter::Write(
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
    return quorvane::Result::Fail(quorvane::FailureKind::CannotWrite,
                                  "The meeting could not be saved to " + path + ".", quorvane::APP_TITLE,
                                  quorvane::MessageIcon::Warning, written.GetFailure().text);
}
} // namespace quorvane
