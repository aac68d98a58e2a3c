#include "NewCommand.h"

#include "CommandLineUser.h"
#include "document/CMemorySettingsStore.h"
#include "document/CVexdalDoc.h"
#include "model/CMeeting.h"
#include "platform/qt/CPrivateTempFolder.h"

namespace quorvane
{
Result NewCommand::Run(const CommandLine& line)
{
    NewMeetingAnswers answers;
    if (const std::optional<std::string> path = line.Value("--template"))
    {
        answers.templatePath = *path;
        answers.useTemplate = true;
    }
    if (const std::optional<std::string> path = line.Value("--roll-over"))
    {
        answers.rollOverPath = *path;
        answers.useRollOver = true;
    }
    answers.overrideTemplate = !line.Has("--keep-template-details");

    // The user's own settings are left alone: the New command only reads the last paths from them, which
    // the options replace, and saving would record the output as the last file.
    CMemorySettingsStore settings;
    CommandLineUser user(settings, answers);
    CPrivateTempFolder tempFolder;
    CVexdalDoc doc(settings, user, tempFolder);
    doc.OnFileNew();
    // The New command goes on without a template or roll-over file it cannot read; here that is an error,
    // found before anything is written.
    if (const Result made = user.Outcome(); !made)
        return made;
    if (!doc.SaveMeetingFile(line.Positional(0)))
        return user.Outcome();
    return {};
}
} // namespace quorvane
