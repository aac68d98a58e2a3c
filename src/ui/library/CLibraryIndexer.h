#pragma once

#include "library/RefreshReport.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quorvane
{
// Refreshes the minutes library on a thread of its own, so the window never waits for the files. A refresh
// asked for while one runs follows it, with the folders last given.
class CLibraryIndexer : public QObject
{
    Q_OBJECT

public:
    explicit CLibraryIndexer(std::string indexPath, QObject* parent = nullptr);
    // Stops a running refresh (what it committed stays) and waits for its thread.
    ~CLibraryIndexer() override;

    void Refresh(std::vector<std::string> folders);
    bool IsRunning() const { return m_thread.joinable(); }

signals:
    void progress(int done, int total);
    // failure is empty when the refresh went through.
    void finished(const RefreshReport& report, const QString& failure);

private:
    void Start(std::vector<std::string> folders);
    void OnDone(const RefreshReport& report, const QString& failure);

    std::string m_indexPath;
    std::thread m_thread;
    std::atomic<bool> m_stop = false;
    std::optional<std::vector<std::string>> m_next;
};
} // namespace quorvane
