#pragma once

#include <array>
#include <optional>

namespace quorvane
{
// Caps Lock, Num Lock and Scroll Lock, in this order: on or off.
using LockLights = std::array<bool, 3>;

// The lock states as the window system keeps them (the X keyboard extension's indicators), which hold
// also where the keyboard has no lights (virtual machines, remote desktops, Xvfb). Nothing where they
// cannot be known: a window system other than X11, or an X server without the extension.
std::optional<LockLights> LockKeyLights();
} // namespace quorvane
