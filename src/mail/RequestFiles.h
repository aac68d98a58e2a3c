#pragma once

#include <string>

namespace quorvane
{
// A request ready to leave: its iCalendar text and the whole mail that carries it.
struct RequestFiles
{
    std::string calendar;
    std::string mail;
};
} // namespace quorvane
