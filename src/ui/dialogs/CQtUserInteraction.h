#pragma once

#include "document/IUserInteraction.h"

class QWidget;

namespace quorvane
{
class ISettingsStore;

// The user in front of the screen: modal message boxes, file dialogs and the program's dialogs over the
// active window, and the wait cursor. The New Meeting dialog's OK stores the last template in settings.
class CQtUserInteraction : public IUserInteraction
{
public:
    explicit CQtUserInteraction(ISettingsStore& settings);

    Answer ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                       Buttons buttons) override;
    std::size_t Choose(const std::string& text, const std::string& caption, MessageIcon icon,
                       const std::vector<std::string>& buttons, std::size_t defaultButton) override;
    std::optional<std::string> AskFileName(const FileDialogRequest& request) override;
    std::optional<NewMeetingAnswers> AskNewMeeting(const NewMeetingAnswers& initial) override;
    std::optional<PickLists> EditLists(const PickLists& lists) override;
    std::optional<ExportFont> ChooseExportFont(const ExportFont& font) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

private:
    static QWidget* Owner();

    ISettingsStore& m_settings;
};
} // namespace quorvane
