#pragma once

#include "CommandLine.h"
#include "model/Result.h"

namespace quorvane
{
// quorvane-convert rtf MEETING OUT.rtf [--page-markers]: exports a meeting file as the RTF minutes, in
// the export font of the user's settings, as the program's Export to RTF command does.
class RtfCommand
{
public:
    static Result Run(const CommandLine& line);
};
} // namespace quorvane
