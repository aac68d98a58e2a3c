#pragma once

#include <cstdint>
#include <string>

namespace quorvane
{
// One attendee of a meeting: the name, how the attendee is reached ("Contact By") and the present mark.
struct Attendee
{
    std::string name;
    std::string contactBy;
    std::int32_t present = 1; // 1 present, 0 apologies; a file's other marks are kept as they are

    bool operator==(const Attendee&) const = default;

    // Whether an action's assignee text names this attendee: the name and ";" at the text's start, or
    // after a blank anywhere in it (exact case).
    bool IsNamedIn(const std::string& assignee) const
    {
        const std::string named = name + ";";
        return assignee.starts_with(named) || assignee.find(" " + named) != std::string::npos;
    }
};
} // namespace quorvane
