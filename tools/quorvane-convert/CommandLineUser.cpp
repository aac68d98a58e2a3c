#include "CommandLineUser.h"

#include <iostream>
#include <utility>

namespace quorvane
{
CommandLineUser::CommandLineUser(ISettingsStore& settings, NewMeetingAnswers newMeeting)
    : m_settings(settings), m_newMeeting(std::move(newMeeting))
{
}

IUserInteraction::Answer CommandLineUser::ShowMessage(const std::string& text, const std::string&,
                                                      MessageIcon, Buttons buttons)
{
    // Nobody is there to answer: a question is declined, and what the user is told goes to stderr.
    if (buttons != Buttons::Ok)
        return Answer::Cancel;
    std::cerr << text << '\n';
    return Answer::Ok;
}

void CommandLineUser::ShowFailure(const Failure& failure)
{
    if (!m_failure)
        m_failure = failure;
}

std::optional<std::string> CommandLineUser::AskFileName(const FileDialogRequest&)
{
    return std::nullopt;
}

std::optional<NewMeetingAnswers> CommandLineUser::AskNewMeeting(const NewMeetingAnswers&)
{
    const Result checked = m_newMeeting.Confirm(m_settings);
    if (!checked)
    {
        // The dialog would stay open for a correction that cannot come.
        ShowFailure(checked.GetFailure());
        return std::nullopt;
    }
    return m_newMeeting;
}

std::optional<PickLists> CommandLineUser::EditLists(const PickLists&)
{
    return std::nullopt;
}

std::optional<ExportFont> CommandLineUser::ChooseExportFont(const ExportFont&)
{
    return std::nullopt;
}

Result CommandLineUser::Outcome() const
{
    if (m_failure)
        return *m_failure;
    return {};
}
} // namespace quorvane
