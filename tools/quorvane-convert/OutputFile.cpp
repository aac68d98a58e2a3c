/*
 * Writes content to a temporary file beside the target and renames it over the target as the last
 * step. The temporary is created and closed, reopened for the writer, flushed to disk and given
 * its final mode. A failure on the way removes it and the exception goes on to the caller.
 */
#include "OutputFile.h"

#include "ConvertError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
[[noreturn]] void Fail(const std::string& path, int error)
{
    throw ConvertError(ConvertError::CANNOT_WRITE, "Cannot write '" + path + "': " + std::strerror(error));
}

// The mode the finished file gets: that of the file it replaces, or what a new file would get.
mode_t TargetMode(const std::string& path)
{
    struct stat existing
    {
    };
    if (stat(path.c_str(), &existing) == 0)
        return existing.st_mode & 07777;
    // The umask can only be read by setting it, so it is put back at once. A mask of 022 gives a
    // new file 0644, where mkstemp alone would leave 0600.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}
} // namespace

void OutputFile::Write(const std::string& path, const Writer& writer)
{
    const std::filesystem::path target(path);
    const std::filesystem::path directory = target.has_parent_path() ? target.parent_path() : ".";
    // "out/a.pdf" gives "out/.a.pdf.XXXXXX"; the folder is the same because rename cannot cross
    // file systems.
    std::string pattern = (directory / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0)
        Fail(path, errno);
    close(fd);
    const std::string temporary(name.data());

    try
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            Fail(path, errno);
        writer(out);
        out.close();
        if (!out)
            Fail(path, errno != 0 ? errno : EIO);
        const int sync = open(temporary.c_str(), O_RDONLY);
        if (sync < 0)
            Fail(path, errno);
        const bool synced = fsync(sync) == 0;
        // Kept before close, which may change errno.
        const int syncError = errno;
        close(sync);
        if (!synced)
            Fail(path, syncError);
        if (chmod(temporary.c_str(), TargetMode(path)) != 0 || rename(temporary.c_str(), path.c_str()) != 0)
            Fail(path, errno);
    }
    catch (...)
    {
        unlink(temporary.c_str());
        throw;
    }
}
