#pragma once

#include "document/IUserInteraction.h"

#include <optional>
#include <string>

class ISettingsStore;

// The user as the command line stands in for it: the New Meeting dialog is answered with the options
// given (its OK checks run as in the dialog); every other dialog is cancelled and every question declined;
// the first failure shown is kept for the subcommand to report.
class CommandLineUser : public IUserInteraction
{
public:
    CommandLineUser(ISettingsStore& settings, NewMeetingAnswers newMeeting);

    Answer ShowMessage(const std::string& text, const std::string& caption, quorvane::MessageIcon icon,
                       Buttons buttons) override;
    void ShowFailure(const quorvane::Failure& failure) override;
    std::optional<std::string> AskFileName(const FileDialogRequest& request) override;
    std::optional<NewMeetingAnswers> AskNewMeeting(const NewMeetingAnswers& initial) override;
    std::optional<PickLists> EditLists(const PickLists& lists) override;
    std::optional<ExportFont> ChooseExportFont(const ExportFont& font) override;
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}

    // Everything went well so far, or the first failure shown.
    quorvane::Result Outcome() const;

private:
    ISettingsStore& m_settings;
    NewMeetingAnswers m_newMeeting;
    std::optional<quorvane::Failure> m_failure;
};
