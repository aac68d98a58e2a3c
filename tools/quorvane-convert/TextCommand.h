#pragma once

#include "CommandLine.h"
#include "model/Result.h"

namespace quorvane
{
// quorvane-convert text FILE.rtf: the plain text the discussion editor sees in an RTF (or plain text)
// file, on standard output.
class TextCommand
{
public:
    static Result Run(const CommandLine& line);
};
} // namespace quorvane
