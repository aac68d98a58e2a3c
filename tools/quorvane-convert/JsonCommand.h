#pragma once

#include "CommandLine.h"
#include "model/Result.h"

// quorvane-convert json MEETING: prints the whole meeting as one JSON object on standard output.
class JsonCommand
{
public:
    static quorvane::Result Run(const CommandLine& line);
};
