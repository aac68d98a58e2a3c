#include "document/FileStamp.h"

#include "model/Fnv1a.h"

#include <cerrno>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quorvane
{
std::optional<FileStamp> FileStamp::Of(const std::string& path)
{
    struct stat info = {};
    if (stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return Of(info);
}

FileStamp FileStamp::Of(const struct stat& info)
{
    constexpr std::int64_t NS = 1000000000;
    return FileStamp{static_cast<std::uint64_t>(info.st_dev),
                     static_cast<std::uint64_t>(info.st_ino),
                     static_cast<std::int64_t>(info.st_size),
                     static_cast<std::int64_t>(info.st_mtim.tv_sec) * NS + info.st_mtim.tv_nsec,
                     static_cast<std::int64_t>(info.st_ctim.tv_sec) * NS + info.st_ctim.tv_nsec,
                     std::nullopt};
}

std::optional<std::uint64_t> FileStamp::Digest(int fd)
{
    // Enough to tell a changed content from the same one, which is all it is asked.
    std::uint64_t digest = FNV1A_SEED;
    std::vector<char> buffer(1 << 20);
    off_t offset = 0;
    while (true)
    {
        const ssize_t got = pread(fd, buffer.data(), buffer.size(), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return digest;
        digest = Fnv1a(std::string_view(buffer.data(), static_cast<std::size_t>(got)), digest);
        offset += got;
    }
}

std::optional<std::uint64_t> FileStamp::Digest(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    const std::optional<std::uint64_t> digest = Digest(fd);
    close(fd);
    return digest;
}

bool FileStamp::Matches(const FileStamp& now, const std::string& path) const
{
    if (now.device != device || now.inode != inode || now.size != size || now.modifiedNs != modifiedNs)
        return false;
    if (now.changedNs == changedNs)
        return true;
    return digest && Digest(path) == digest;
}
} // namespace quorvane
