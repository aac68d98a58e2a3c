/*
 * Replaces a file by filling a temporary one in the same folder and renaming it over the target;
 * staying in one folder keeps both on one file system, which rename needs. Write first resolves a
 * symbolic link, then chooses between this route and WriteInPlace.
 */
#include "AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

bool WriteAll(int fd, std::initializer_list<std::string_view> pieces)
{
    for (const std::string_view piece : pieces)
    {
        const char* data = piece.data();
        std::size_t left = piece.size();
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        while (left > 0)
        {
            const ssize_t written = ::write(fd, data, left);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            data += written;
            left -= static_cast<std::size_t>(written);
        }
    }
    return true;
}

bool WriteInPlace(const std::string& path, std::initializer_list<std::string_view> pieces)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    const bool written = WriteAll(fd, pieces);
    // close stands first so that it also runs after a failed write; its own result counts because
    // some write errors are reported only then.
    return ::close(fd) == 0 && written;
}

// A new file with a name of its own beside target, created with the usual permissions (0666 less the
// umask); -1 when the folder does not allow it.
int CreateBeside(const fs::path& target, std::string& tempPath)
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        fs::path candidate = target;
        candidate.replace_filename("." + target.filename().string() + "." +
                                   std::to_string(random() % 1000000000));
        // O_EXCL refuses a name already taken, and only that error leads to another try.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
        {
            tempPath = candidate.string();
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}
} // namespace

bool AtomicFile::Write(const std::string& path, std::initializer_list<std::string_view> pieces)
{
    std::error_code error;
    fs::path target = path;
    if (fs::is_symlink(fs::symlink_status(target, error)))
    {
        const fs::path resolved = fs::canonical(target, error);
        if (error)
            return WriteInPlace(path, pieces); // a dangling link: create the file it names
        target = resolved;
    }
    const fs::file_status status = fs::status(target, error);
    const bool exists = fs::exists(status);
    if (exists && !fs::is_regular_file(status))
        return WriteInPlace(target.string(), pieces);

    std::string tempPath;
    const int fd = CreateBeside(target, tempPath);
    if (fd < 0)
    {
        // A folder that refuses new files may still allow the existing file to be rewritten.
        return exists && WriteInPlace(target.string(), pieces);
    }
    bool ok = WriteAll(fd, pieces);
    if (ok && exists)
    {
        struct stat old
        {
        };
        // Without this the rename would give the file default permissions. The mask drops the file
        // type bits: 0100640 becomes 0640.
        if (::stat(target.c_str(), &old) == 0)
            ::fchmod(fd, old.st_mode & 07777);
    }
    // The data must be on disk before the rename gives it the old name. Each step needs the
    // earlier ones to have succeeded, except close, which runs regardless to release the
    // descriptor.
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(tempPath.c_str(), target.c_str()) == 0;
    if (!ok)
        ::unlink(tempPath.c_str());
    return ok;
}
