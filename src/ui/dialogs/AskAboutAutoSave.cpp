/*
 * Builds a modal question from the copy's source name, its save time and whether the source
 * changed since, then maps the button clicked to a CAutoSave::Choice. It only returns the answer;
 * acting on it is left to the caller.
 */
#include "ui/dialogs/AskAboutAutoSave.h"

#include "document/AppTitle.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

namespace quorvane
{
CAutoSave::Choice AskAboutAutoSave(const CAutoSave::Copy& copy, QWidget* window)
{
    using Choice = CAutoSave::Choice;
    // The count is taken as milliseconds since 1970 in UTC; QDateTime turns it into local time for
    // display.
    const QDateTime saved = QDateTime::fromMSecsSinceEpoch(copy.saved.time_since_epoch().count());
    const QString when = QLocale().toString(saved, QLocale::ShortFormat);
    const QString what = copy.source.empty() ? QStringLiteral("an untitled meeting")
                                             : QFileInfo(QString::fromStdString(copy.source)).fileName();
    // Both values go in with one arg call, so a file name that itself contains "%2" is not taken
    // for a placeholder.
    QString text = QStringLiteral("Changes to %1 were saved automatically at %2 but never saved to the file.")
                       .arg(what, when);
    if (copy.sourceChangedSince)
        text += QStringLiteral(" The file has been changed since then; recovered, the changes open as an "
                               "untitled meeting and the file stays as it is.");
    text += QStringLiteral("\n\nRecover them now, discard them, or decide the next time Quorvane starts?");
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(APP_TITLE), text, QMessageBox::NoButton,
                    window);
    box.setObjectName(QStringLiteral("recoverAutoSave"));
    QPushButton* recover = box.addButton(QStringLiteral("&Recover"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("&Discard"), QMessageBox::DestructiveRole);
    QPushButton* later = box.addButton(QStringLiteral("Decide &Later"), QMessageBox::RejectRole);
    box.setDefaultButton(recover);
    box.setEscapeButton(later);
    box.exec();
    if (box.clickedButton() == recover)
        return Choice::Recover;
    // Escape and the close box count as the Later button, so closing the question never discards
    // anything.
    return box.clickedButton() == discard ? Choice::Discard : Choice::Later;
}
} // namespace quorvane
