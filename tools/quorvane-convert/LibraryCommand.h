#pragma once

#include "CommandLine.h"
#include "model/Result.h"

namespace quorvane
{
// quorvane-convert actions FOLDER... [--json|--csv] and search FOLDER... QUERY: the open actions and a
// full-text search of the meeting files under the folders, through an index of the folders' own in the
// user's cache folder. Files that are not meetings or are damaged are named on standard error.
class LibraryCommand
{
public:
    static Result RunActions(const CommandLine& line);
    static Result RunSearch(const CommandLine& line);
};
} // namespace quorvane
