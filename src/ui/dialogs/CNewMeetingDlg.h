#pragma once

#include "document/NewMeetingAnswers.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace quorvane
{
struct FileDialogRequest;
class ISettingsStore;
class IUserInteraction;

// "New Meeting": whether the new meeting starts from a template and whether it rolls the unfinished
// action items over from an earlier meeting, with the two paths and their Browse buttons. OK stores the
// template path and keeps the dialog open while a file that will be used cannot be opened.
class CNewMeetingDlg : public QDialog
{
    Q_OBJECT

public:
    CNewMeetingDlg(const NewMeetingAnswers& initial, ISettingsStore& settings, IUserInteraction& user,
                   QWidget* parent);

    // What the controls said when OK closed the dialog.
    const NewMeetingAnswers& Answers() const { return m_answers; }

    void accept() override;

private:
    void UpdateEnabling();
    void Browse(QLineEdit* field, const FileDialogRequest& request);

    ISettingsStore& m_settings;
    IUserInteraction& m_user;
    const NewMeetingAnswers m_initial; // the Browse dialogs start at the paths the dialog opened with
    NewMeetingAnswers m_answers;
    QCheckBox* m_useTemplate;
    QLineEdit* m_templatePath;
    QPushButton* m_browseTemplate;
    QCheckBox* m_useRollOver;
    QLineEdit* m_rollOverPath;
    QCheckBox* m_override;
    QPushButton* m_browseRollOver;
};
} // namespace quorvane
