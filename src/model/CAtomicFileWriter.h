#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <streambuf>
#include <string>

// Replaces a file so that it is either the complete new content or left as it was: the content goes to a
// new file beside the target, is flushed to disk and only then renamed over the target.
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
    // the write fail. On failure the target is untouched, no new file is left behind and error says why.
    static bool Write(const std::string& target, Links links, const Producer& produce, std::string& error,
                      const StreamWrapper& wrap = {});
};
