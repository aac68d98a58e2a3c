#pragma once

#include "document/ExportFont.h"
#include "document/FileDialogRequest.h"
#include "document/NewMeetingAnswers.h"
#include "document/PickLists.h"
#include "model/MessageIcon.h"
#include "model/Result.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quorvane
{
// Everything the document asks or tells the user. The window layer shows modal dialogs; tests answer
// from a script and record what was shown.
class IUserInteraction
{
public:
    enum class Buttons
    {
        Ok,
        YesNo,
        YesNoCancel
    };
    enum class Answer
    {
        Ok,
        Yes,
        No,
        Cancel
    };

    virtual ~IUserInteraction() = default;

    // A modal message box (no owner window) with the text, caption, icon and buttons.
    virtual Answer ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                               Buttons buttons) = 0;
    // A modal question answered with buttons of the program's own (texts with their mnemonics): the one at
    // defaultButton is what Enter gives, the last is what Esc or closing the box gives. The index of the
    // button chosen; where nobody can answer, the last.
    virtual std::size_t Choose(const std::string& text, const std::string& caption, MessageIcon icon,
                               const std::vector<std::string>& buttons, std::size_t defaultButton)
    {
        static_cast<void>(text);
        static_cast<void>(caption);
        static_cast<void>(icon);
        static_cast<void>(defaultButton);
        return buttons.empty() ? 0 : buttons.size() - 1;
    }
    // Tells the user why an operation failed: its message with an OK button.
    virtual void ShowFailure(const Failure& failure)
    {
        ShowMessage(failure.Message(), failure.caption, failure.icon, Buttons::Ok);
    }
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<std::string> AskFileName(const FileDialogRequest& request) = 0;
    // The New Meeting dialog opened on initial; its OK runs NewMeetingAnswers::Confirm and shows its
    // failure, if any, with the dialog still open.
    virtual std::optional<NewMeetingAnswers> AskNewMeeting(const NewMeetingAnswers& initial) = 0;
    // The Edit Lists dialog; the edited lists on OK.
    virtual std::optional<PickLists> EditLists(const PickLists& lists) = 0;
    // The export font dialog; the chosen font on OK.
    virtual std::optional<ExportFont> ChooseExportFont(const ExportFont& font) = 0;
    // The wait cursor while a long step runs; calls nest.
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
};
} // namespace quorvane
