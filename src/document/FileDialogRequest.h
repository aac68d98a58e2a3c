#pragma once

#include <string>

namespace quorvane
{
// An open or save file dialog as the document wants it. The filter is pairs of a name and patterns,
// each followed by "|", ending in "||"; the read-only check box is never shown.
struct FileDialogRequest
{
    enum class Kind
    {
        Open,
        Save
    };

    Kind kind = Kind::Open;
    std::string defaultExtension; // without the dot, added to a typed name that has none
    std::string initialName;
    std::string filter;
    bool pathMustExist = false;
    bool overwritePrompt = false; // ask before replacing an existing file

    bool operator==(const FileDialogRequest&) const = default;
};
} // namespace quorvane
