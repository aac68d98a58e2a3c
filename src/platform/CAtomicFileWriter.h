#pragma once

#include "model/Result.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <streambuf>
#include <string>

namespace quorvane
{
// Replaces a file so that it is either the complete new content or left as it was. The content goes to
// an unnamed file in the target's folder, reaches the disk, and only then gets a name and replaces the
// target, so a crash leaves neither a half-written file nor a stray one. Where the file system has no
// unnamed files, a hidden file ".NAME.XXXXXXXX" beside the target takes its place (NAME cut short when
// the whole would be too long), and such files left by a save that was killed are removed by the next
// save of the same target. A target the user may not write is refused; a target the user may write in
// a folder the user may not write is overwritten in place once the whole content is in memory. The
// replaced file keeps its permissions, and its owner and group as far as the process may set them.
class CAtomicFileWriter
{
public:
    enum class Links
    {
        Follow, // a target that is a symbolic link has the file it points to replaced (the user's own paths)
        Refuse  // a symbolic link or another user's file is never replaced (the private temporary folder)
    };
    using Producer = std::function<void(std::ostream& out)>;
    // Wraps the file's stream buffer (tests use it to make writing fail part-way).
    using StreamWrapper = std::function<std::unique_ptr<std::streambuf>(std::streambuf& file)>;

    // Writes target with what produce writes to out. A produce that throws or a stream that fails makes
    // the write fail. On failure (kind CannotWrite, the text saying why, e.g. "Permission denied.") the
    // target is untouched and no new file is left behind.
    static Result Write(const std::string& target, Links links, const Producer& produce,
                        const StreamWrapper& wrap = {});
};
} // namespace quorvane
