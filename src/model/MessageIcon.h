#pragma once

namespace quorvane
{
// The icon of a message shown to the user.
enum class MessageIcon
{
    None,
    Information,
    Warning,
    Error,
    Question
};
} // namespace quorvane
