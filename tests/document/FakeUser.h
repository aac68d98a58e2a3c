#pragma once

#include "document/IUserInteraction.h"
#include "platform/ISettingsStore.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quorvane
{
inline void PrintTo(const FileDialogRequest& r, std::ostream* out)
{
    *out << (r.kind == FileDialogRequest::Kind::Open ? "open" : "save") << " ext=" << r.defaultExtension
         << " name=" << r.initialName << " filter=" << r.filter << " pathMustExist=" << r.pathMustExist
         << " overwritePrompt=" << r.overwritePrompt;
}

// The user in front of the program: answers the next question from a script and writes everything shown
// to the shared log, in order.
class FakeUser : public IUserInteraction
{
public:
    // With settings, the New Meeting dialog's OK runs its checks as the real dialog does.
    FakeUser(std::vector<std::string>& log, ISettingsStore* settings) : m_log(log), m_settings(settings) {}
    FakeUser(const FakeUser&) = delete;
    FakeUser& operator=(const FakeUser&) = delete;
    ~FakeUser() override { EXPECT_EQ(m_waitDepth, 0) << "wait cursor left on"; }

    struct Message
    {
        std::string text;
        std::string caption;
        MessageIcon icon;
    };

    // Scripted answers, used front first.
    std::deque<Answer> answers;
    std::deque<std::size_t> choices;         // the button chosen in a question with the program's own buttons
    std::vector<std::size_t> defaultButtons; // the default button of each such question
    std::deque<std::optional<std::string>> fileNames;
    std::deque<std::optional<NewMeetingAnswers>> newMeetings;
    std::deque<std::optional<PickLists>> lists;
    std::deque<std::optional<ExportFont>> fonts;

    // Runs while a message is on screen, as the frame's timer and the views run inside a modal box.
    std::function<void()> duringMessage;

    // What was shown.
    std::vector<Message> messages;
    std::vector<FileDialogRequest> fileDialogs;
    std::vector<NewMeetingAnswers> newMeetingDialogs; // the state each dialog opened with

    Answer ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                       Buttons buttons) override
    {
        messages.push_back({text, caption, icon});
        m_log.push_back("message [" + caption + "] " + text);
        if (duringMessage)
            duringMessage();
        if (buttons == Buttons::Ok)
            return Answer::Ok;
        if (answers.empty())
        {
            ADD_FAILURE() << "unexpected question: " << text;
            return Answer::Cancel;
        }
        return Take(answers);
    }

    std::size_t Choose(const std::string& text, const std::string& caption, MessageIcon icon,
                       const std::vector<std::string>& buttons, std::size_t defaultButton) override
    {
        messages.push_back({text, caption, icon});
        defaultButtons.push_back(defaultButton);
        m_log.push_back("question [" + caption + "] " + text);
        if (duringMessage)
            duringMessage();
        if (choices.empty())
        {
            ADD_FAILURE() << "unexpected question: " << text;
            return buttons.empty() ? 0 : buttons.size() - 1;
        }
        const std::size_t chosen = Take(choices);
        EXPECT_LT(chosen, buttons.size()) << text;
        return chosen;
    }

    std::optional<std::string> AskFileName(const FileDialogRequest& request) override
    {
        fileDialogs.push_back(request);
        m_log.push_back(std::string(request.kind == FileDialogRequest::Kind::Open ? "open" : "save") +
                        " dialog: " + request.initialName);
        return TakeScripted(fileNames, "file dialog");
    }

    std::optional<NewMeetingAnswers> AskNewMeeting(const NewMeetingAnswers& initial) override
    {
        newMeetingDialogs.push_back(initial);
        m_log.push_back("new meeting dialog");
        // OK that fails its checks keeps the dialog open for the next scripted answer.
        while (true)
        {
            std::optional<NewMeetingAnswers> answer = TakeScripted(newMeetings, "new meeting dialog");
            if (!answer || m_settings == nullptr)
                return answer;
            const Result checked = answer->Confirm(*m_settings);
            if (checked)
                return answer;
            ShowFailure(checked.GetFailure());
        }
    }

    std::optional<PickLists> EditLists(const PickLists& current) override
    {
        editedLists = current;
        m_log.push_back("edit lists dialog");
        return TakeScripted(lists, "edit lists dialog");
    }

    std::optional<ExportFont> ChooseExportFont(const ExportFont& current) override
    {
        chosenFrom = current;
        m_log.push_back("font dialog");
        return TakeScripted(fonts, "font dialog");
    }

    void BeginWaitCursor() override
    {
        ++m_waitDepth;
        m_log.push_back("wait on");
    }
    void EndWaitCursor() override
    {
        --m_waitDepth;
        m_log.push_back("wait off");
    }

    PickLists editedLists;
    ExportFont chosenFrom;

private:
    template <class T> static T Take(std::deque<T>& queue)
    {
        T value = std::move(queue.front());
        queue.pop_front();
        return value;
    }

    template <class T>
    static std::optional<T> TakeScripted(std::deque<std::optional<T>>& queue, const char* what)
    {
        if (queue.empty())
        {
            ADD_FAILURE() << "unexpected " << what;
            return std::nullopt;
        }
        return Take(queue);
    }

    std::vector<std::string>& m_log;
    ISettingsStore* m_settings;
    int m_waitDepth = 0;
};
} // namespace quorvane
