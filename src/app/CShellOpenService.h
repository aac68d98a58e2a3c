#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <functional>

namespace quorvane
{
// The shell-open service of a running copy of the program: a local socket in the user's private runtime
// folder, named after the process, through which a later start on the same file (`quorvane FILE`) asks
// the copy that has FILE open to bring its window forward instead of opening the file a second time.
class CShellOpenService : public QObject
{
    Q_OBJECT

public:
    // show brings the window forward when it has the path open, and says whether it did.
    CShellOpenService(QString folder, std::function<bool(const QString& path)> show,
                      QObject* parent = nullptr);

    // False when there is nowhere to listen; the program runs all the same.
    bool Listen();
    static QString SocketPath(const QString& folder, long pid);
    // Asks the copy with the process number pid to show path; true when it did.
    static bool AskToShow(const QString& folder, long pid, const QString& path);

private:
    void OnConnection();

    QString m_folder;
    std::function<bool(const QString& path)> m_show;
    QLocalServer m_server;
};
} // namespace quorvane
