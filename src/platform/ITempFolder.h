#pragma once

#include "model/Result.h"

#include <string>

namespace quorvane
{
// The private per-user folder that holds every temporary file of the program (the automatic save, the
// export copies for printing and mail). Nobody but the user can create, replace or read files in it.
class ITempFolder
{
public:
    virtual ~ITempFolder() = default;

    // The folder's path, made on first use. When no private folder can be had, the failure's text tells
    // the user why (the window shows it once, not at every automatic save).
    virtual ResultOf<std::string> Path() = 0;
};
} // namespace quorvane
