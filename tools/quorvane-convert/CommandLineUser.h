#pragma once

#include "document/IUserInteraction.h"

#include <string>
#include <vector>

class ISettingsStore;

// The user as the command line stands in for it: the New Meeting dialog is answered with the options
// given (its OK checks run as in the dialog); every other dialog is cancelled; messages are kept for the
// error the subcommand reports.
class CommandLineUser : public IUserInteraction
{
public:
    CommandLineUser(ISettingsStore& settings, NewMeetingAnswers newMeeting);

    Answer ShowMessage(const std::string& text, const std::string& caption, MessageBox::Icon icon,
                       Buttons buttons) override;
    std::optional<std::string> AskFileName(const FileDialogRequest& request) override;
    std::optional<NewMeetingAnswers> AskNewMeeting(const NewMeetingAnswers& initial) override;
    std::optional<PickLists> EditLists(const PickLists& lists) override;
    std::optional<ExportFont> ChooseExportFont(const ExportFont& font) override;
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}

    // Every message shown, one per line.
    std::string Messages() const;

private:
    ISettingsStore& m_settings;
    NewMeetingAnswers m_newMeeting;
    std::vector<std::string> m_messages;
};
