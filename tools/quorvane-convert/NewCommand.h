#pragma once

#include "CommandLine.h"
#include "model/Result.h"

// quorvane-convert new OUT.met [--template FILE] [--roll-over FILE] [--keep-template-details]: makes a
// new meeting with the program's New command, from a template and with the unfinished action items of an
// earlier meeting, and saves it as the Save command does.
class NewCommand
{
public:
    static quorvane::Result Run(const CommandLine& line);
};
