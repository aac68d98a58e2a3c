#pragma once

#include <QIcon>

namespace quorvane
{
// The desktop theme's icon of that name, else the program's own picture ":/icons/<name>.xpm", else none.
QIcon ThemeIcon(const char* name);
} // namespace quorvane
