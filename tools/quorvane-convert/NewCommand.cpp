#include "NewCommand.h"

#include "CommandLineUser.h"
#include "ConvertFailure.h"
#include "document/CMemorySettingsStore.h"
#include "document/CVexdalDoc.h"
#include "model/CMeeting.h"
#include "platform/CPrivateTempFolder.h"

namespace
{
constexpr const char* USAGE = "usage: quorvane-convert new OUT.met [--template FILE] [--roll-over FILE] "
                              "[--keep-template-details]";

quorvane::Failure UsageFailure(const std::string& problem)
{
    return quorvane::ConvertFailure(quorvane::FailureKind::Invalid,
                                    problem.empty() ? USAGE : problem + "\n" + USAGE);
}
} // namespace

quorvane::Result NewCommand::Run(const std::vector<std::string>& args)
{
    quorvane::NewMeetingAnswers answers;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        if (args[i] == "--template" || args[i] == "--roll-over")
        {
            if (i + 1 >= args.size())
                return UsageFailure("Option '" + args[i] + "' needs a file");
            if (args[i] == "--template")
            {
                answers.templatePath = args[++i];
                answers.useTemplate = true;
            }
            else
            {
                answers.rollOverPath = args[++i];
                answers.useRollOver = true;
            }
        }
        else if (args[i] == "--keep-template-details")
        {
            answers.overrideTemplate = false;
        }
        else if (args[i].starts_with("--"))
        {
            return UsageFailure("Unknown option '" + args[i] + "'");
        }
        else
        {
            paths.push_back(args[i]);
        }
    }
    if (paths.size() != 1)
        return UsageFailure("");

    // The user's own settings are left alone: the New command only reads the last paths from them, which
    // the options replace, and saving would record the output as the last file.
    quorvane::CMemorySettingsStore settings;
    CommandLineUser user(settings, answers);
    quorvane::CPrivateTempFolder tempFolder;
    CVexdalDoc doc(settings, user, tempFolder);
    doc.OnFileNew();
    // The New command goes on without a template or roll-over file it cannot read; here that is an error,
    // found before anything is written.
    if (const quorvane::Result made = user.Outcome(); !made)
        return made;
    if (!doc.SaveMeetingFile(paths[0]))
        return user.Outcome();
    return {};
}
