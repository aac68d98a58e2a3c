#pragma once

#include "CommandLine.h"
#include "model/Result.h"

namespace quorvane
{
// quorvane-convert new OUT.met [--template FILE] [--roll-over FILE] [--keep-template-details]: makes a
// new meeting with the program's New command, from a template and with the unfinished action items of an
// earlier meeting, and saves it as the Save command does.
class NewCommand
{
public:
    static Result Run(const CommandLine& line);
};
} // namespace quorvane
