#pragma once

#include "CommandLine.h"
#include "model/Result.h"

namespace quorvane
{
// quorvane-convert pdf MEETING OUT.pdf: the minutes printed to PDF as the program's Print command prints
// them: exported with page markers, read into a document, laid out on A4 pages and painted.
class PdfCommand
{
public:
    static Result Run(const CommandLine& line);
};
} // namespace quorvane
