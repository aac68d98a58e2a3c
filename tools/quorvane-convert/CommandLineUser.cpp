#include "CommandLineUser.h"

#include <utility>

CommandLineUser::CommandLineUser(ISettingsStore& settings, NewMeetingAnswers newMeeting)
    : m_settings(settings), m_newMeeting(std::move(newMeeting))
{
}

IUserInteraction::Answer CommandLineUser::ShowMessage(const std::string& text, const std::string&,
                                                      MessageBox::Icon, Buttons buttons)
{
    m_messages.push_back(text);
    // Nobody is there to answer: a question is declined.
    return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
}

std::optional<std::string> CommandLineUser::AskFileName(const FileDialogRequest&)
{
    return std::nullopt;
}

std::optional<NewMeetingAnswers> CommandLineUser::AskNewMeeting(const NewMeetingAnswers&)
{
    if (!m_newMeeting.Confirm(m_settings, *this))
        return std::nullopt;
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

std::string CommandLineUser::Messages() const
{
    std::string text;
    for (const std::string& message : m_messages)
        text += (text.empty() ? "" : "\n") + message;
    return text;
}
