#pragma once

#include "model/DateTime.h"

#include <string>

namespace quorvane
{
// One unfinished action of the library, as the register lists it.
struct OpenAction
{
    std::string title;
    std::string assignees;
    DateTime due;
    std::string meetingTitle;
    DateTime meetingStart;
    std::string meetingPath;
    int itemPosition = 0; // the action's place in its meeting's outline order
    int rolledOver = 0;   // earlier meetings of the library that hold it unfinished
    bool overdue = false;
};
} // namespace quorvane
