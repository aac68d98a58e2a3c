#pragma once

#include <functional>
#include <iosfwd>
#include <string>

// Writes an output file atomically: the content goes to a temporary file beside the target, which is
// flushed to disk and then renamed over the target, so a failure never leaves a half-written file.
class OutputFile
{
public:
    using Writer = std::function<void(std::ostream& out)>;

    // Throws ConvertError (CANNOT_WRITE) naming the file and the reason. Exceptions from writer
    // propagate after the temporary file is removed.
    static void Write(const std::string& path, const Writer& writer);
};
