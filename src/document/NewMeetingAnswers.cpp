#include "document/NewMeetingAnswers.h"

#include "document/ISettingsStore.h"
#include "document/IUserInteraction.h"

#include <fstream>

namespace
{
bool CanOpen(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return file.is_open();
}

bool CheckFile(bool used, const std::string& path, const char* message, IUserInteraction& user)
{
    if (!used || path.empty() || CanOpen(path))
        return true;
    user.ShowMessage(message, "Error", MessageBox::Icon::Warning, IUserInteraction::Buttons::Ok);
    return false;
}
} // namespace

NewMeetingAnswers NewMeetingAnswers::Initial(const ISettingsStore& settings)
{
    NewMeetingAnswers answers;
    answers.templatePath = settings.Read(Settings::LAST_TEMPLATE);
    answers.rollOverPath = settings.Read(Settings::LAST_FILE_NAME);
    return answers;
}

FileDialogRequest NewMeetingAnswers::TemplateBrowseRequest(const std::string& initialName)
{
    return {FileDialogRequest::Kind::Open, "mtt", initialName,
            "Template Files (*.mtt)|*.mtt|Meeting Files (*.met)|*.met|All Files (*.*)|*.*||"};
}

FileDialogRequest NewMeetingAnswers::RollOverBrowseRequest(const std::string& initialName)
{
    return {FileDialogRequest::Kind::Open, "met", initialName,
            "Meeting Files (*.met)|*.met|All Files (*.*)|*.*||"};
}

bool NewMeetingAnswers::Confirm(ISettingsStore& settings, IUserInteraction& user) const
{
    settings.Write(Settings::LAST_TEMPLATE, templatePath);
    return CheckFile(useTemplate, templatePath, "The template file could not be opened", user) &&
           CheckFile(useRollOver, rollOverPath, "The roll over file could not be opened", user);
}
