#include "NewCommand.h"

#include "CommandLineUser.h"
#include "ConvertError.h"
#include "MeetingFile.h"
#include "document/CMemorySettingsStore.h"
#include "document/CVexdalDoc.h"
#include "model/CMeeting.h"
#include "platform/CPrivateTempFolder.h"

namespace
{
constexpr const char* USAGE = "usage: quorvane-convert new OUT.met [--template FILE] [--roll-over FILE] "
                              "[--keep-template-details]";

// The value after an option, which must be there.
const std::string& OptionValue(const std::vector<std::string>& args, std::size_t& i)
{
    if (i + 1 >= args.size())
        throw ConvertError(ConvertError::USAGE, "Option '" + args[i] + "' needs a file\n" + USAGE);
    return args[++i];
}
} // namespace

void NewCommand::Run(const std::vector<std::string>& args)
{
    NewMeetingAnswers answers;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--template")
        {
            answers.templatePath = OptionValue(args, i);
            answers.useTemplate = true;
        }
        else if (args[i] == "--roll-over")
        {
            answers.rollOverPath = OptionValue(args, i);
            answers.useRollOver = true;
        }
        else if (args[i] == "--keep-template-details")
        {
            answers.overrideTemplate = false;
        }
        else if (args[i].starts_with("--"))
        {
            throw ConvertError(ConvertError::USAGE, "Unknown option '" + args[i] + "'\n" + USAGE);
        }
        else
        {
            paths.push_back(args[i]);
        }
    }
    if (paths.size() != 1)
        throw ConvertError(ConvertError::USAGE, USAGE);

    // The New command would go on without a template or roll-over file it cannot read; here that is an
    // error with the tool's exit code, found before anything is written.
    for (const std::string* input : {&answers.templatePath, &answers.rollOverPath})
    {
        if (!input->empty())
            MeetingFile::Read(*input);
    }

    // The user's own settings are left alone: the New command only reads the last paths from them, which
    // the options replace, and saving would record the output as the last file.
    CMemorySettingsStore settings;
    CommandLineUser user(settings, answers);
    CPrivateTempFolder tempFolder;
    CVexdalDoc doc(settings, user, tempFolder);
    doc.OnFileNew();
    if (doc.GetMeeting() == nullptr)
        throw ConvertError(ConvertError::CANNOT_OPEN, user.Messages());
    if (!doc.SaveMeetingFile(paths[0]))
        throw ConvertError(ConvertError::CANNOT_WRITE, user.Messages());
}
