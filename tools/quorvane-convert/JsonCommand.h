#pragma once

#include "model/Result.h"

#include <string>
#include <vector>

// quorvane-convert json MEETING: prints the whole meeting as one JSON object on standard output.
class JsonCommand
{
public:
    static quorvane::Result Run(const std::vector<std::string>& args);
};
