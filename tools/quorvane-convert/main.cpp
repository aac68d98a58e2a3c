// quorvane-convert: reads and writes meeting files and produces the minutes without a screen.
#include "ConvertFailure.h"
#include "FormatCommand.h"
#include "InviteCommand.h"
#include "JsonCommand.h"
#include "LibraryCommand.h"
#include "MetCommand.h"
#include "NewCommand.h"
#include "PdfCommand.h"
#include "RtfCommand.h"
#include "TasksCommand.h"
#include "TextCommand.h"

#include "Version.h"
#include "platform/KeepFreedMemory.h"

#include <algorithm>
#include <csignal>
#include <iostream>
#include <new>
#include <string>
#include <vector>

namespace quorvane
{
namespace
{
struct Subcommand
{
    const char* name;
    Result (*run)(const CommandLine& line);
    CommandLine::Syntax syntax;
};

const Subcommand SUBCOMMANDS[] = {
    {"json", &JsonCommand::Run, {1, {}, {}, "json MEETING"}},
    {"met", &MetCommand::Run, {2, {}, {}, "met JSON OUT"}},
    {"rtf", &RtfCommand::Run, {2, {"--page-markers"}, {}, "rtf MEETING OUT.rtf [--page-markers]"}},
    {"new",
     &NewCommand::Run,
     {1,
      {"--keep-template-details"},
      {"--template", "--roll-over"},
      "new OUT.met [--template FILE] [--roll-over FILE] [--keep-template-details]"}},
    {"text", &TextCommand::Run, {1, {}, {}, "text FILE.rtf"}},
    {"pdf", &PdfCommand::Run, {2, {}, {}, "pdf MEETING OUT.pdf"}},
    {"odt", &FormatCommand::RunOdt, {2, {}, {}, "odt MEETING OUT.odt"}},
    {"html", &FormatCommand::RunHtml, {2, {}, {}, "html MEETING OUT.html"}},
    {"md", &FormatCommand::RunMarkdown, {2, {}, {}, "md MEETING OUT.md"}},
    {"invite", &InviteCommand::Run, {2, {}, {}, "invite MEETING OUTDIR"}},
    {"tasks", &TasksCommand::Run, {2, {}, {}, "tasks MEETING OUTDIR"}},
    {"actions",
     &LibraryCommand::RunActions,
     {1, {"--json", "--csv"}, {}, "actions FOLDER... [--json|--csv]", true}},
    {"search", &LibraryCommand::RunSearch, {2, {}, {}, "search FOLDER... QUERY", true}},
};

// The exit code that tells a script what kind of failure ended the run.
int ExitCode(FailureKind kind)
{
    switch (kind)
    {
    case FailureKind::CannotOpen:
        return 1;
    case FailureKind::Foreign:
        return 2;
    case FailureKind::Corrupted:
        return 3;
    case FailureKind::CannotWrite:
        return 4;
    case FailureKind::OutOfMemory:
        return 6;
    case FailureKind::Refused:
    case FailureKind::Invalid:
        break;
    }
    return 5;
}

// A subcommand writes its output only once it is complete, so running out of memory on the way loses
// nothing already written.
Result Run(const Subcommand& subcommand, const CommandLine& line)
{
    try
    {
        return subcommand.run(line);
    }
    catch (const std::bad_alloc&)
    {
        return OutOfMemory();
    }
}

void PrintUsage(std::ostream& out)
{
    out << "usage:\n";
    for (const Subcommand& subcommand : SUBCOMMANDS)
        out << "  quorvane-convert " << subcommand.syntax.usage << '\n';
    out << "  quorvane-convert --help | --version\n";
}

bool AsksForHelp(const std::vector<std::string>& args)
{
    // Before a "--" only: after it, "--help" is a file's name.
    const auto end = std::find(args.begin(), args.end(), "--");
    return std::find(args.begin(), end, "--help") != end;
}

// The command line's words to an exit code.
int Convert(int argc, char** argv)
{
    // Beyond a file size limit (ulimit -f) a write fails with its reason instead of ending the program, so
    // the output is left whole and the user is told why.
    std::signal(SIGXFSZ, SIG_IGN);
    KeepFreedMemory();
    const std::vector<std::string> words(argv + std::min(argc, 1), argv + argc);
    if (words.empty())
    {
        PrintUsage(std::cerr);
        return ExitCode(FailureKind::Invalid);
    }
    if (words[0] == "--help")
    {
        PrintUsage(std::cout);
        return 0;
    }
    if (words[0] == "--version")
    {
        std::cout << "quorvane-convert " << VERSION << '\n';
        return 0;
    }
    const std::vector<std::string> args(words.begin() + 1, words.end());
    for (const Subcommand& subcommand : SUBCOMMANDS)
    {
        if (words[0] != subcommand.name)
            continue;
        if (AsksForHelp(args))
        {
            std::cout << "usage: quorvane-convert " << subcommand.syntax.usage << '\n';
            return 0;
        }
        ResultOf<CommandLine> line = CommandLine::Parse(subcommand.syntax, args);
        const Result result = line ? Run(subcommand, line.Value()) : line.Outcome();
        if (result)
            return 0;
        std::cerr << result.GetFailure().Message() << '\n';
        return ExitCode(result.GetFailure().kind);
    }
    std::cerr << "Unknown command '" << words[0] << "'\n";
    PrintUsage(std::cerr);
    return ExitCode(FailureKind::Invalid);
}
} // namespace
} // namespace quorvane

int main(int argc, char** argv)
{
    return quorvane::Convert(argc, argv);
}
