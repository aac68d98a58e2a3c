#pragma once

#include "model/Result.h"

#include <string>
#include <vector>

// quorvane-convert met JSON OUT: writes a meeting given as JSON (a file, or - for standard input) as a
// version-3 meeting file.
class MetCommand
{
public:
    static quorvane::Result Run(const std::vector<std::string>& args);
};
