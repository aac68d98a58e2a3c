#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct stat;

namespace quorvane
{
// One state of a file on the disk: which file its name leads to, its size, the times of the last change
// of its content and of any change at all, and a digest of its content when it was taken. A program can
// put the modification time back but not the change time, so a file rewritten in place at the same size
// is still told apart; as the change time also moves with the permissions or a link, the content decides
// then.
struct FileStamp
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    std::optional<std::uint64_t> digest;

    // The file the path leads to now, without a digest; nothing when there is none.
    static std::optional<FileStamp> Of(const std::string& path);
    static FileStamp Of(const struct stat& info);
    // A digest of everything fd holds; nothing when it cannot be read.
    static std::optional<std::uint64_t> Digest(int fd);
    static std::optional<std::uint64_t> Digest(const std::string& path);

    // Whether now, the file at path, is still the file of this stamp: the same file, size and times; or,
    // when only the change time moved, the same content.
    bool Matches(const FileStamp& now, const std::string& path) const;

    bool operator==(const FileStamp&) const = default;
};
} // namespace quorvane
