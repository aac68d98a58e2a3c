#pragma once

#include "model/Result.h"

#include <string>
#include <vector>

// quorvane-convert rtf MEETING OUT.rtf [--page-markers]: exports a meeting file as the RTF minutes, in
// the export font of the user's settings, as the program's Export to RTF command does.
class RtfCommand
{
public:
    static quorvane::Result Run(const std::vector<std::string>& args);
};
