// quorvane-convert: reads and writes meeting files and produces the minutes without a screen.
#include "ConvertFailure.h"
#include "InviteCommand.h"
#include "JsonCommand.h"
#include "MetCommand.h"
#include "NewCommand.h"
#include "PdfCommand.h"
#include "RtfCommand.h"
#include "TasksCommand.h"
#include "TextCommand.h"

#include <csignal>
#include <iostream>
#include <new>
#include <string>
#include <vector>

namespace
{
struct Subcommand
{
    const char* name;
    quorvane::Result (*run)(const std::vector<std::string>& args);
    const char* usage;
};

// One line per subcommand.
const Subcommand SUBCOMMANDS[] = {
    {"json", &JsonCommand::Run, "json MEETING"},
    {"met", &MetCommand::Run, "met JSON OUT"},
    {"rtf", &RtfCommand::Run, "rtf MEETING OUT.rtf [--page-markers]"},
    {"new", &NewCommand::Run, "new OUT.met [--template FILE] [--roll-over FILE] [--keep-template-details]"},
    {"text", &TextCommand::Run, "text FILE.rtf"},
    {"pdf", &PdfCommand::Run, "pdf MEETING OUT.pdf"},
    {"invite", &InviteCommand::Run, "invite MEETING OUTDIR"},
    {"tasks", &TasksCommand::Run, "tasks MEETING OUTDIR"},
};

// The exit code that tells a script what kind of failure ended the run.
int ExitCode(quorvane::FailureKind kind)
{
    switch (kind)
    {
    case quorvane::FailureKind::CannotOpen:
        return 1;
    case quorvane::FailureKind::Foreign:
        return 2;
    case quorvane::FailureKind::Corrupted:
        return 3;
    case quorvane::FailureKind::CannotWrite:
        return 4;
    case quorvane::FailureKind::OutOfMemory:
        return 6;
    case quorvane::FailureKind::Refused:
    case quorvane::FailureKind::Invalid:
        break;
    }
    return 5;
}

// A subcommand writes its output only once it is complete, so running out of memory on the way loses
// nothing already written.
quorvane::Result Run(const Subcommand& subcommand, const std::vector<std::string>& args)
{
    try
    {
        return subcommand.run(args);
    }
    catch (const std::bad_alloc&)
    {
        return quorvane::OutOfMemory();
    }
}

int Usage()
{
    std::cerr << "usage:\n";
    for (const Subcommand& subcommand : SUBCOMMANDS)
        std::cerr << "  quorvane-convert " << subcommand.usage << '\n';
    return ExitCode(quorvane::FailureKind::Invalid);
}
} // namespace

int main(int argc, char** argv)
{
    // Beyond a file size limit (ulimit -f) a write fails with its reason instead of ending the program, so
    // the output is left whole and the user is told why.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc < 2)
        return Usage();
    const std::string name = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    for (const Subcommand& subcommand : SUBCOMMANDS)
    {
        if (name != subcommand.name)
            continue;
        const quorvane::Result result = Run(subcommand, args);
        if (result)
            return 0;
        std::cerr << result.GetFailure().Message() << '\n';
        return ExitCode(result.GetFailure().kind);
    }
    return Usage();
}
