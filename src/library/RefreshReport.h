#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quorvane
{
// What a refresh of the library found.
struct RefreshReport
{
    struct Skipped
    {
        std::string path;
        std::string reason;
    };

    std::size_t meetings = 0;     // in the library after the refresh
    std::size_t read = 0;         // files read because they were new or changed
    std::size_t dropped = 0;      // files gone since the last refresh
    bool rebuilt = false;         // the index file was damaged and made anew
    std::vector<Skipped> skipped; // files that are not meetings or are damaged, by path
};

// Where a refresh is: done of total files to read, and the one read now.
struct RefreshProgress
{
    std::size_t done = 0;
    std::size_t total = 0;
    std::string path;
};
} // namespace quorvane
