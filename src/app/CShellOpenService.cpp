/*
 * Carries one question between two processes over a local socket: the asker sends a path ended by
 * a newline, and the listener answers with one line and closes. The listener works from signals,
 * so it needs a running event loop, while the asker blocks in timed waits and needs none.
 */
#include "app/CShellOpenService.h"

#include <QLocalSocket>

#include <unistd.h>

namespace quorvane
{
namespace
{
constexpr int ANSWER_WAIT_MS = 3000;
constexpr qint64 MAX_REQUEST_BYTES = 64 * 1024; // one path
const QByteArray SHOWN = QByteArrayLiteral("shown\n");
} // namespace

CShellOpenService::CShellOpenService(QString folder, std::function<bool(const QString& path)> show,
                                     QObject* parent)
    : QObject(parent), m_folder(std::move(folder)), m_show(std::move(show))
{
    // Must be set before Listen, as the options take effect when the socket is created.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &CShellOpenService::OnConnection);
}

QString CShellOpenService::SocketPath(const QString& folder, long pid)
{
    // Both sides build the name here: folder "/run/user/1000" and pid 42 give
    // "/run/user/1000/quorvane-42.socket".
    return folder + QStringLiteral("/quorvane-%1.socket").arg(pid);
}

bool CShellOpenService::Listen()
{
    if (m_folder.isEmpty())
        return false;
    const QString path = SocketPath(m_folder, static_cast<long>(getpid()));
    QLocalServer::removeServer(path); // left by an earlier process with the same number
    return m_server.listen(path);
}

void CShellOpenService::OnConnection()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection())
    {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket,
                [this, socket]
                {
                    if (!socket->canReadLine())
                    {
                        if (socket->bytesAvailable() > MAX_REQUEST_BYTES)
                            socket->abort();
                        // An incomplete line stays buffered until the next readyRead.
                        return;
                    }
                    const QString path = QString::fromUtf8(socket->readLine(MAX_REQUEST_BYTES)).chopped(1);
                    socket->write(m_show(path) ? SHOWN : QByteArrayLiteral("no\n"));
                    // Closes only after the pending answer is written.
                    socket->disconnectFromServer();
                });
    }
}

bool CShellOpenService::AskToShow(const QString& folder, long pid, const QString& path)
{
    // A newline would end the request early: "a\nb" would arrive as "a".
    if (folder.isEmpty() || path.contains(QLatin1Char('\n')))
        return false;
    QLocalSocket socket;
    socket.connectToServer(SocketPath(folder, pid));
    if (!socket.waitForConnected(ANSWER_WAIT_MS))
        return false;
    socket.write(path.toUtf8() + '\n');
    QByteArray answer;
    // The answer may come in pieces; the time limit applies to each wait, not to the whole loop.
    while (!answer.endsWith('\n') && socket.waitForReadyRead(ANSWER_WAIT_MS))
        answer += socket.readAll();
    return answer == SHOWN;
}
} // namespace quorvane
