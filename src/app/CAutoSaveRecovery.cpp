#include "app/CAutoSaveRecovery.h"
#include "document/AppTitle.h"

#include "document/CMeetingFile.h"
#include "document/CVexdalDoc.h"
#include "document/IMinutesView.h"
#include "document/IUserInteraction.h"
#include "document/NewMeetingAnswers.h"
#include "model/CMeeting.h"

#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

CAutoSaveRecovery::CAutoSaveRecovery(CVexdalDoc& doc, quorvane::IUserInteraction& user, CAutoSaveFiles& files)
    : m_doc(doc), m_user(user), m_files(files)
{
}

void CAutoSaveRecovery::Offer(QWidget* window)
{
    for (const CAutoSaveFiles::Copy& copy : m_files.Abandoned())
    {
        const Choice choice = Ask(copy, window);
        if (choice == Choice::Recover && Recover(copy))
        {
            // Kept until the meeting is saved or its changes are given up: a second crash loses nothing.
            m_files.Adopt(copy);
            break; // the others wait: recovering one more would replace this one
        }
        if (choice == Choice::Discard)
            m_files.Drop(copy);
    }
    m_files.ReleaseHeld();
}

CAutoSaveRecovery::Choice CAutoSaveRecovery::Ask(const CAutoSaveFiles::Copy& copy, QWidget* window)
{
    const QString when = QLocale().toString(copy.saved, QLocale::ShortFormat);
    const QString what =
        copy.source.isEmpty() ? QStringLiteral("an untitled meeting") : QFileInfo(copy.source).fileName();
    QMessageBox box(
        QMessageBox::Question, QString::fromLatin1(quorvane::APP_TITLE),
        QStringLiteral("Changes to %1 were saved automatically at %2 but never saved to the file."
                       "\n\nRecover them now, discard them, or decide the next time Quorvane starts?")
            .arg(what, when),
        QMessageBox::NoButton, window);
    box.setObjectName(QStringLiteral("recoverAutoSave"));
    QPushButton* recover = box.addButton(QStringLiteral("&Recover"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("&Discard"), QMessageBox::DestructiveRole);
    QPushButton* later = box.addButton(QStringLiteral("Decide &Later"), QMessageBox::RejectRole);
    box.setDefaultButton(recover);
    box.setEscapeButton(later);
    box.exec();
    if (box.clickedButton() == recover)
        return Choice::Recover;
    return box.clickedButton() == discard ? Choice::Discard : Choice::Later;
}

bool CAutoSaveRecovery::Recover(const CAutoSaveFiles::Copy& copy)
{
    // Read once aside, so a damaged copy can never replace the meeting that is open.
    CMeeting check;
    const std::string path = copy.meeting.toStdString();
    if (!quorvane::CMeetingFile::Read(path, check).Ok())
    {
        m_user.ShowMessage(
            "The automatically saved changes could not be read. They are kept in " + path + ".",
            quorvane::APP_TITLE, quorvane::MessageIcon::Warning, quorvane::IUserInteraction::Buttons::Ok);
        return false;
    }
    // The changes belong to their file, opened in its place; without one they become an untitled meeting.
    const std::string source = copy.source.toStdString();
    if (!source.empty() && QFileInfo::exists(copy.source))
    {
        if (m_doc.GetPathName() != source && !m_doc.OpenMeetingFile(source))
            return false;
    }
    else if (!m_doc.GetPathName().empty())
    {
        m_doc.NewMeeting(quorvane::NewMeetingAnswers{});
    }
    // Nothing holds an item of the meeting now: it has just been opened or made, and nothing is selected.
    if (!quorvane::CMeetingFile::Read(path, *m_doc.GetMeeting()).Ok())
        return false;
    m_doc.DiscussionsWaiting();
    m_doc.SetModifiedFlag();
    m_doc.UpdateAllViews(HINT_RELOAD);
    return true;
}
