#pragma once

#include "document/IUserInteraction.h"

#include <optional>
#include <string>

namespace quorvane
{
class ISettingsStore;

// The user as the command line stands in for it: the New Meeting dialog is answered with the options
// given (its OK checks run as in the dialog); every other dialog is cancelled, every question declined and
// every notice written to stderr; the first failure shown is kept for the subcommand to report.
class CommandLineUser : public IUserInteraction
{
public:
    CommandLineUser(ISettingsStore& settings, NewMeetingAnswers newMeeting);

    Answer ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                       Buttons buttons) override;
    void ShowFailure(const Failure& failure) override;
    std::optional<std::string> AskFileName(const FileDialogRequest& request) override;
    std::optional<NewMeetingAnswers> AskNewMeeting(const NewMeetingAnswers& initial) override;
    std::optional<PickLists> EditLists(const PickLists& lists) override;
    std::optional<ExportFont> ChooseExportFont(const ExportFont& font) override;
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}

    // Everything went well so far, or the first failure shown.
    Result Outcome() const;

private:
    ISettingsStore& m_settings;
    NewMeetingAnswers m_newMeeting;
    std::optional<Failure> m_failure;
};
} // namespace quorvane
