#include "CommandLineUser.h"

#include <iostream>
#include <utility>

CommandLineUser::CommandLineUser(quorvane::ISettingsStore& settings, quorvane::NewMeetingAnswers newMeeting)
    : m_settings(settings), m_newMeeting(std::move(newMeeting))
{
}

quorvane::IUserInteraction::Answer CommandLineUser::ShowMessage(const std::string& text, const std::string&,
                                                                quorvane::MessageIcon, Buttons buttons)
{
    // Nobody is there to answer: a question is declined, and what the user is told goes to stderr.
    if (buttons != Buttons::Ok)
        return Answer::Cancel;
    std::cerr << text << '\n';
    return Answer::Ok;
}

void CommandLineUser::ShowFailure(const quorvane::Failure& failure)
{
    if (!m_failure)
        m_failure = failure;
}

std::optional<std::string> CommandLineUser::AskFileName(const quorvane::FileDialogRequest&)
{
    return std::nullopt;
}

std::optional<quorvane::NewMeetingAnswers> CommandLineUser::AskNewMeeting(const quorvane::NewMeetingAnswers&)
{
    const quorvane::Result checked = m_newMeeting.Confirm(m_settings);
    if (!checked)
    {
        // The dialog would stay open for a correction that cannot come.
        ShowFailure(checked.GetFailure());
        return std::nullopt;
    }
    return m_newMeeting;
}

std::optional<quorvane::PickLists> CommandLineUser::EditLists(const quorvane::PickLists&)
{
    return std::nullopt;
}

std::optional<quorvane::ExportFont> CommandLineUser::ChooseExportFont(const quorvane::ExportFont&)
{
    return std::nullopt;
}

quorvane::Result CommandLineUser::Outcome() const
{
    if (m_failure)
        return *m_failure;
    return {};
}
