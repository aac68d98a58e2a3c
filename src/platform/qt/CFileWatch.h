#pragma once

#include "platform/IFileWatch.h"

#include <QFileSystemWatcher>
#include <QString>
#include <QTimer>

namespace quorvane
{
// Watches one file through the file system's notices: the file itself and its folder, so a file replaced
// under its name (a new file renamed over it) or made again is followed as well. A program writing a file
// changes it several times in a row: the document is told once the changes have settled.
class CFileWatch : public IFileWatch
{
public:
    static constexpr int SETTLE_MS = 300;
    static constexpr int RETRY_MS = 1000; // when the document could not attend to it

    CFileWatch();

    void Watch(const std::string& path, std::function<bool()> changed) override;
    void Stop() override;

private:
    void OnNotice();
    void OnSettled();

    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QString m_path;
    std::function<bool()> m_changed;
};
} // namespace quorvane
