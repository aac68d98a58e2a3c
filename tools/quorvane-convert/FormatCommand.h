#pragma once

#include "CommandLine.h"
#include "document/MinutesFormat.h"
#include "model/Result.h"

// quorvane-convert odt|html|md MEETING OUT: the minutes of the RTF export, read back as rich text and
// written as OpenDocument Text, HTML or Markdown, as the window's Export commands write them.
class FormatCommand
{
public:
    static quorvane::Result RunOdt(const CommandLine& line);
    static quorvane::Result RunHtml(const CommandLine& line);
    static quorvane::Result RunMarkdown(const CommandLine& line);

private:
    static quorvane::Result Run(const CommandLine& line, quorvane::MinutesFormat format);
};
