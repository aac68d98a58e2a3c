#pragma once

namespace quorvane
{
// The program's one reverse-DNS name: its desktop entry, its icon and its file types' package carry it.
inline constexpr const char* APP_ID = "com.fettlewood.Quorvane";
} // namespace quorvane
