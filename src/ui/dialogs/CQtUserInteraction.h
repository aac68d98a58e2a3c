#pragma once

#include "document/IUserInteraction.h"

namespace quorvane
{
class ISettingsStore;
} // namespace quorvane
class QWidget;

// The user in front of the screen: modal message boxes, file dialogs and the program's dialogs over the
// active window, and the wait cursor. The New Meeting dialog's OK stores the last template in settings.
class CQtUserInteraction : public quorvane::IUserInteraction
{
public:
    explicit CQtUserInteraction(quorvane::ISettingsStore& settings);

    Answer ShowMessage(const std::string& text, const std::string& caption, quorvane::MessageIcon icon,
                       Buttons buttons) override;
    std::size_t Choose(const std::string& text, const std::string& caption, quorvane::MessageIcon icon,
                       const std::vector<std::string>& buttons, std::size_t defaultButton) override;
    std::optional<std::string> AskFileName(const quorvane::FileDialogRequest& request) override;
    std::optional<quorvane::NewMeetingAnswers>
    AskNewMeeting(const quorvane::NewMeetingAnswers& initial) override;
    std::optional<quorvane::PickLists> EditLists(const quorvane::PickLists& lists) override;
    std::optional<quorvane::ExportFont> ChooseExportFont(const quorvane::ExportFont& font) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;

private:
    static QWidget* Owner();

    quorvane::ISettingsStore& m_settings;
};
