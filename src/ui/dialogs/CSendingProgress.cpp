/*
 * Keeps the program responsive during a send by handling events each time the sender calls
 * Continue, whose result says whether to go on. Begin and End both drop the progress window, so a
 * cancelled send does not affect the next.
 */
#include "ui/dialogs/CSendingProgress.h"

#include "document/AppTitle.h"

#include <QCoreApplication>

namespace quorvane
{
CSendingProgress::CSendingProgress(std::function<QWidget*()> owner, int delayMilliseconds)
    : m_owner(std::move(owner)), m_delay(delayMilliseconds)
{
}

CSendingProgress::~CSendingProgress() = default;

void CSendingProgress::Begin()
{
    m_dialog.reset();
}

bool CSendingProgress::Continue(double seconds)
{
    // With a delay of 1000, 0.4 seconds gives 400 and no window; 1.0 gives 1000 and shows it.
    if (!m_dialog && seconds * 1000 >= m_delay)
    {
        m_dialog =
            std::make_unique<QProgressDialog>(QStringLiteral("Sending the request to the mail server..."),
                                              QStringLiteral("Cancel"), 0, 0, m_owner ? m_owner() : nullptr);
        m_dialog->setObjectName(QStringLiteral("sendingProgress"));
        m_dialog->setWindowTitle(QString::fromLatin1(APP_TITLE));
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setMinimumDuration(0);
        m_dialog->show();
    }
    QCoreApplication::processEvents(m_dialog ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    return !m_dialog || !m_dialog->wasCanceled();
}

void CSendingProgress::End()
{
    m_dialog.reset();
}
} // namespace quorvane
