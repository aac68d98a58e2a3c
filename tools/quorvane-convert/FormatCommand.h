#pragma once

#include "CommandLine.h"
#include "document/MinutesFormat.h"
#include "model/Result.h"

namespace quorvane
{
// quorvane-convert odt|html|md MEETING OUT: the minutes of the RTF export, read back as rich text and
// written as OpenDocument Text, HTML or Markdown, as the window's Export commands write them.
class FormatCommand
{
public:
    static Result RunOdt(const CommandLine& line);
    static Result RunHtml(const CommandLine& line);
    static Result RunMarkdown(const CommandLine& line);

private:
    static Result Run(const CommandLine& line, MinutesFormat format);
};
} // namespace quorvane
