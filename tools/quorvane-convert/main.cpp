// quorvane-convert: reads and writes meeting files and produces the minutes without a screen.
#include "ConvertError.h"
#include "JsonCommand.h"
#include "MetCommand.h"
#include "NewCommand.h"
#include "PdfCommand.h"
#include "RtfCommand.h"
#include "TextCommand.h"
#include "model/MessageBox.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace
{
struct Subcommand
{
    const char* name;
    void (*run)(const std::vector<std::string>& args);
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
};

int Usage()
{
    std::cerr << "usage:\n";
    for (const Subcommand& subcommand : SUBCOMMANDS)
        std::cerr << "  quorvane-convert " << subcommand.usage << '\n';
    return ConvertError::USAGE;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string name = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    // Messages the core would show in a box go to standard error.
    MessageBox::SetHandler([](const std::string& text, const std::string&, MessageBox::Icon)
                           { std::cerr << text << '\n'; });
    for (const Subcommand& subcommand : SUBCOMMANDS)
    {
        if (name != subcommand.name)
            continue;
        try
        {
            subcommand.run(args);
            return 0;
        }
        catch (const ConvertError& e)
        {
            std::cerr << e.what() << '\n';
            return e.ExitCode();
        }
    }
    return Usage();
}
