#pragma once

#include "CommandLine.h"
#include "model/Result.h"

namespace quorvane
{
// quorvane-convert met JSON OUT: writes a meeting given as JSON (a file, or - for standard input) as a
// version-3 meeting file.
class MetCommand
{
public:
    static Result Run(const CommandLine& line);
};
} // namespace quorvane
