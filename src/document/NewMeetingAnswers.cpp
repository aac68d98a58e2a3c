/*
 * Fills the dialog's answers from the settings store, describes its two browse dialogs and, on
 * confirmation, stores the template path before trying the chosen files. The roll over path is
 * only read from the settings here; Confirm does not write it back.
 */
#include "document/NewMeetingAnswers.h"

#include "document/CMeetingFile.h"
#include "document/SettingNames.h"
#include "platform/ISettingsStore.h"

namespace quorvane
{
namespace
{
// A clear box or an empty path passes, so a ticked box with no path is not a failure here.
// Otherwise the file is opened only to see that it can be, and the stream closes on return.
Result CheckFile(bool used, const std::string& path, const char* message)
{
    if (!used || path.empty())
        return {};
    const ResultOf<std::ifstream> opened = CMeetingFile::OpenForReading(path);
    if (opened)
        return {};
    return Result::Fail(FailureKind::CannotOpen, message, "Error", MessageIcon::Warning,
                        opened.GetFailure().Message());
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

Result NewMeetingAnswers::Confirm(ISettingsStore& settings) const
{
    settings.Write(Settings::LAST_TEMPLATE, templatePath);
    // The template comes first: when neither file opens, only its failure is returned.
    if (Result checked = CheckFile(useTemplate, templatePath, "The template file could not be opened");
        !checked)
        return checked;
    return CheckFile(useRollOver, rollOverPath, "The roll over file could not be opened");
}
} // namespace quorvane
