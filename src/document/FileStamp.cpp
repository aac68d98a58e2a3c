#include "document/FileStamp.h"

#include "document/CContentDigest.h"

#include <cerrno>
#include <cstring>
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
    // Enough to tell a changed content from the same one, which is all it is asked; it is taken of the
    // whole meeting at every opening, so it goes a 32-byte block at a time.
    CContentDigest digest;
    std::vector<char> buffer(1 << 20);
    std::size_t carried = 0; // bytes of an unfinished block at the start of buffer
    off_t offset = 0;
    while (true)
    {
        const ssize_t got = pread(fd, buffer.data() + carried, buffer.size() - carried, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return digest.Finish(std::string_view(buffer.data(), carried));
        offset += got;
        const std::size_t held = carried + static_cast<std::size_t>(got);
        const std::size_t whole = held - held % CContentDigest::BLOCK;
        digest.Add(std::string_view(buffer.data(), whole));
        carried = held - whole;
        std::memmove(buffer.data(), buffer.data() + whole, carried);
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
