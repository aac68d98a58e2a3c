#pragma once

#include "CommandLine.h"
#include "model/Result.h"

// quorvane-convert text FILE.rtf: the plain text the discussion editor sees in an RTF (or plain text)
// file, on standard output.
class TextCommand
{
public:
    static quorvane::Result Run(const CommandLine& line);
};
