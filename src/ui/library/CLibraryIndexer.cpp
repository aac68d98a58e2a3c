/*
 * Runs one library refresh at a time on a worker thread and reports back through queued calls, so
 * both signals are emitted on this object's thread. Refresh() either starts the thread or leaves
 * its folders in m_next, which OnDone() picks up. m_thread stays joinable until OnDone() joins it,
 * and that is what IsRunning() reports.
 */
#include "ui/library/CLibraryIndexer.h"

#include "library/CMinutesLibrary.h"

#include <QMetaObject>

#include <utility>

namespace quorvane
{
CLibraryIndexer::CLibraryIndexer(std::string indexPath, QObject* parent)
    : QObject(parent), m_indexPath(std::move(indexPath))
{
}

CLibraryIndexer::~CLibraryIndexer()
{
    // Set before the join: the progress callback reads it and returns false, which asks the
    // refresh to stop.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void CLibraryIndexer::Refresh(std::vector<std::string> folders)
{
    // A later request replaces a waiting one: with A running, B and then C asked for, C alone
    // follows.
    if (IsRunning())
        m_next = std::move(folders);
    else
        Start(std::move(folders));
}

void CLibraryIndexer::Start(std::vector<std::string> folders)
{
    m_thread = std::thread(
        [this, folders = std::move(folders)]
        {
            CMinutesLibrary library(m_indexPath);
            const auto progress = [this](const RefreshProgress& at)
            {
                QMetaObject::invokeMethod(
                    this,
                    [this, done = static_cast<int>(at.done), total = static_cast<int>(at.total)]
                    { emit this->progress(done, total); },
                    Qt::QueuedConnection);
                return !m_stop.load();
            };
            const ResultOf<RefreshReport> report = library.Refresh(folders, progress);
            RefreshReport done = report ? report.Value() : RefreshReport{};
            const QString failure =
                report ? QString() : QString::fromStdString(report.GetFailure().Message());
            // Posted to the window's thread: the receiver's pending calls go with it when it is destroyed.
            QMetaObject::invokeMethod(
                this, [this, done = std::move(done), failure] { OnDone(done, failure); },
                Qt::QueuedConnection);
        });
}

void CLibraryIndexer::OnDone(const RefreshReport& report, const QString& failure)
{
    // Assigning to a std::thread that is still joinable ends the program, so the join must come
    // before Start(). It also makes IsRunning() false for the slots of finished.
    m_thread.join();
    emit finished(report, failure);
    if (m_next)
    {
        std::vector<std::string> folders = std::move(*m_next);
        m_next.reset();
        Start(std::move(folders));
    }
}
} // namespace quorvane
