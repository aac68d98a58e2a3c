#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Writes a file whole or not at all.
class AtomicFile
{
public:
    // Writes the pieces, in order, to a new file beside path, flushes it to disk and renames it over
    // path, so a failure (a full disk, a folder without write permission) leaves any old file as it
    // was and never a half-written one. A path naming something other than a regular file (a device,
    // a pipe) is written in place; a symbolic link is followed and the file it names replaced. Returns
    // false when any byte could not be written.
    static bool Write(const std::string& path, std::initializer_list<std::string_view> pieces);
};
