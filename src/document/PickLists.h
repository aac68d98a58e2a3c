#pragma once

#include <string>
#include <vector>

namespace quorvane
{
// The five pick lists as the Edit Lists dialog edits them.
struct PickLists
{
    std::vector<std::string> meetingTitles;
    std::vector<std::string> meetingLocations;
    std::vector<std::string> agendaTitles;
    std::vector<std::string> actionTitles;
    std::vector<std::string> stockText;

    bool operator==(const PickLists&) const = default;
};
} // namespace quorvane
