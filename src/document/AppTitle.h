#pragma once

namespace quorvane
{
// The program's name, the caption of its own messages.
inline constexpr const char* APP_TITLE = "Quorvane";
} // namespace quorvane
