#pragma once

#include "model/Result.h"

#include <string>
#include <vector>

// quorvane-convert text FILE.rtf: the plain text the discussion editor sees in an RTF (or plain text)
// file, on standard output.
class TextCommand
{
public:
    static quorvane::Result Run(const std::vector<std::string>& args);
};
