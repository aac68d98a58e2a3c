#pragma once

namespace quorvane
{
// Which editing form the right pane shows.
enum class SlipKind
{
    Meeting = 0,
    Agenda = 1, // agenda items and sub-items
    Action = 2
};
} // namespace quorvane
