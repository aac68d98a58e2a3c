/*
 * Turns the program's questions to the user into modal Qt dialogs and their outcome back into the
 * program's own types. Each question builds its dialog on the stack over the window active at that
 * moment, blocks in exec() and copies the answer out before the dialog is destroyed. The file
 * dialog and the program's own dialogs give an empty optional when they are not accepted, while
 * the message boxes always come back with a definite answer.
 */
#include "ui/dialogs/CQtUserInteraction.h"

#include "ui/dialogs/CEditListsDlg.h"
#include "ui/dialogs/CNewMeetingDlg.h"
#include "ui/dialogs/CRtfFontDlg.h"
#include "ui/dialogs/FileFilters.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace quorvane
{
namespace
{
// MessageIcon::None, like a value outside the enumeration, leaves the switch and gives NoIcon.
QMessageBox::Icon ToQt(MessageIcon icon)
{
    switch (icon)
    {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQt(IUserInteraction::Buttons buttons)
{
    switch (buttons)
    {
    case IUserInteraction::Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case IUserInteraction::Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case IUserInteraction::Buttons::Ok:
        break;
    }
    return QMessageBox::Ok;
}
} // namespace

CQtUserInteraction::CQtUserInteraction(ISettingsStore& settings) : m_settings(settings) {}

// Asked anew for each dialog, so a message raised from inside an open dialog stands over that
// dialog. With no active window the result is null and the new dialog has no parent.
QWidget* CQtUserInteraction::Owner()
{
    return QApplication::activeWindow();
}

IUserInteraction::Answer CQtUserInteraction::ShowMessage(const std::string& text, const std::string& caption,
                                                         MessageIcon icon, Buttons buttons)
{
    QMessageBox box(ToQt(icon), QString::fromStdString(caption), QString::fromStdString(text), ToQt(buttons),
                    Owner());
    // The first button is the default, as the question is asked: Yes for "Save changes?", OK otherwise.
    box.setDefaultButton(buttons == Buttons::Ok ? QMessageBox::Ok : QMessageBox::Yes);
    // A Cancel click has no case of its own: it goes to the default branch, which gives
    // Answer::Cancel because the buttons are then YesNoCancel.
    switch (box.exec())
    {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Ok:
        return Answer::Ok;
    default:
        // Closed without a button: a question without Cancel counts as No.
        return buttons == Buttons::YesNo ? Answer::No : buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    }
}

// Returns the index into buttons, not the place on the screen, where Qt may arrange the buttons by
// role. The last button is the way out: it has the reject role and also stands for Escape and for
// closing the box. With three buttons, Escape gives 2.
std::size_t CQtUserInteraction::Choose(const std::string& text, const std::string& caption, MessageIcon icon,
                                       const std::vector<std::string>& buttons, std::size_t defaultButton)
{
    QMessageBox box(ToQt(icon), QString::fromStdString(caption), QString::fromStdString(text),
                    QMessageBox::NoButton, Owner());
    std::vector<QAbstractButton*> added;
    for (std::size_t i = 0; i < buttons.size(); ++i)
    {
        const bool last = i + 1 == buttons.size();
        added.push_back(box.addButton(QString::fromStdString(buttons[i]),
                                      last ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
    }
    // Without buttons the answer is 0 and no box is shown. The lines below rely on this, since
    // size() - 1 and back() need at least one entry.
    if (added.empty())
        return 0;
    // A default beyond the end falls back to the last button: 7 with three buttons becomes min(7,
    // 2) = 2.
    box.setDefaultButton(qobject_cast<QPushButton*>(added[std::min(defaultButton, added.size() - 1)]));
    box.setEscapeButton(added.back());
    box.exec();
    const auto chosen = std::find(added.begin(), added.end(), box.clickedButton());
    return chosen == added.end() ? added.size() - 1 : static_cast<std::size_t>(chosen - added.begin());
}

std::optional<std::string> CQtUserInteraction::AskFileName(const FileDialogRequest& request)
{
    const bool save = request.kind == FileDialogRequest::Kind::Save;
    QFileDialog dialog(Owner(), save ? QStringLiteral("Save As") : QStringLiteral("Open"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Qt's option is the negative of the request's flag: it is set when no overwrite question is
    // wanted.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    dialog.setNameFilters(QtNameFilters(request.filter));
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    if (!request.initialName.empty())
        dialog.selectFile(QString::fromStdString(request.initialName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst().toStdString();
}

// The dialog gets this object as its user interaction, so its Browse buttons and failure messages
// come back through AskFileName and the message functions here. Answers() refers into the local
// dialog; returning it as an optional makes the copy that outlives it.
std::optional<NewMeetingAnswers> CQtUserInteraction::AskNewMeeting(const NewMeetingAnswers& initial)
{
    CNewMeetingDlg dialog(initial, m_settings, *this, Owner());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Answers();
}

std::optional<PickLists> CQtUserInteraction::EditLists(const PickLists& lists)
{
    CEditListsDlg dialog(lists, *this, Owner());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Lists();
}

std::optional<ExportFont> CQtUserInteraction::ChooseExportFont(const ExportFont& font)
{
    CRtfFontDlg dialog(font, Owner());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Font();
}

// Qt keeps override cursors on a stack, so each call needs its own EndWaitCursor, on failure paths
// too. After two calls, a single EndWaitCursor still leaves the wait cursor showing.
void CQtUserInteraction::BeginWaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CQtUserInteraction::EndWaitCursor()
{
    QApplication::restoreOverrideCursor();
}
} // namespace quorvane
