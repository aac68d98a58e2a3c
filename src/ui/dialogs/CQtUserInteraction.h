#pragma once

#include "document/IUserInteraction.h"

class QWidget;

// The user in front of the screen: modal message boxes and file dialogs over the active window, and the
// wait cursor.
class CQtUserInteraction : public IUserInteraction
{
public:
    Answer ShowMessage(const std::string& text, const std::string& caption, quorvane::MessageIcon icon,
                       Buttons buttons) override;
    std::optional<std::string> AskFileName(const FileDialogRequest& request) override;
    std::optional<NewMeetingAnswers> AskNewMeeting(const NewMeetingAnswers& initial) override;
    std::optional<PickLists> EditLists(const PickLists& lists) override;
    std::optional<ExportFont> ChooseExportFont(const ExportFont& font) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

private:
    static QWidget* Owner();
};
