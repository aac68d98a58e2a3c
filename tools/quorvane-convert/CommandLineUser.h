#pragma once

#include "document/IUserInteraction.h"

#include <optional>
#include <string>

namespace quorvane
{
class ISettingsStore;
} // namespace quorvane

// The user as the command line stands in for it: the New Meeting dialog is answered with the options
// given (its OK checks run as in the dialog); every other dialog is cancelled, every question declined and
// every notice written to stderr; the first failure shown is kept for the subcommand to report.
class CommandLineUser : public quorvane::IUserInteraction
{
public:
    CommandLineUser(quorvane::ISettingsStore& settings, quorvane::NewMeetingAnswers newMeeting);

    Answer ShowMessage(const std::string& text, const std::string& caption, quorvane::MessageIcon icon,
                       Buttons buttons) override;
    void ShowFailure(const quorvane::Failure& failure) override;
    std::optional<std::string> AskFileName(const quorvane::FileDialogRequest& request) override;
    std::optional<quorvane::NewMeetingAnswers>
    AskNewMeeting(const quorvane::NewMeetingAnswers& initial) override;
    std::optional<quorvane::PickLists> EditLists(const quorvane::PickLists& lists) override;
    std::optional<quorvane::ExportFont> ChooseExportFont(const quorvane::ExportFont& font) override;
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}

    // Everything went well so far, or the first failure shown.
    quorvane::Result Outcome() const;

private:
    quorvane::ISettingsStore& m_settings;
    quorvane::NewMeetingAnswers m_newMeeting;
    std::optional<quorvane::Failure> m_failure;
};
