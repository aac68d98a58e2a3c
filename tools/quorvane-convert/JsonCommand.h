#pragma once

#include "CommandLine.h"
#include "model/Result.h"

namespace quorvane
{
// quorvane-convert json MEETING: prints the whole meeting as one JSON object on standard output.
class JsonCommand
{
public:
    static Result Run(const CommandLine& line);
};
} // namespace quorvane
