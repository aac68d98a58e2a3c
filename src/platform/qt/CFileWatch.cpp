/*
 * Turns file and folder notices into calls of changed through one single-shot timer. Each notice
 * restarts the timer; when it runs out changed is called, and an answer of false starts it again
 * with the longer delay.
 */
#include "platform/qt/CFileWatch.h"

#include <QFileInfo>

namespace quorvane
{
CFileWatch::CFileWatch()
{
    m_settle.setSingleShot(true);
    QObject::connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_settle, [this] { OnNotice(); });
    QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settle, [this] { OnNotice(); });
    QObject::connect(&m_settle, &QTimer::timeout, &m_settle, [this] { OnSettled(); });
}

void CFileWatch::Watch(const std::string& path, std::function<bool()> changed)
{
    Stop();
    m_path = QString::fromStdString(path);
    m_changed = std::move(changed);
    // Folder notices also come when a neighbouring file is added or removed, so changed may be
    // called though this file is the same.
    m_watcher.addPath(QFileInfo(m_path).absolutePath());
    m_watcher.addPath(m_path);
}

void CFileWatch::Stop()
{
    m_settle.stop();
    m_changed = nullptr;
    m_path.clear();
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
}

void CFileWatch::OnNotice()
{
    // A file removed or replaced drops out of the watch: the new one under the name is watched again.
    if (!m_path.isEmpty() && !m_watcher.files().contains(m_path) && QFileInfo::exists(m_path))
        m_watcher.addPath(m_path);
    // Notices at 0 and 200 ms lead to one call at 500 ms.
    m_settle.start(SETTLE_MS);
}

void CFileWatch::OnSettled()
{
    if (m_changed && !m_changed())
        m_settle.start(RETRY_MS);
}
} // namespace quorvane
