#include "app/CVexdalApp.h"
#include "platform/CPrivateTempFolder.h"
#include "platform/CQSettingsStore.h"
#include "ui/dialogs/CQtUserInteraction.h"

#include <QApplication>
#include <QDir>

namespace
{
// The user's state folder ($XDG_STATE_HOME, else ~/.local/state): unlike the temporary and runtime
// folders it survives a restart, which the automatic save has to.
std::string StateFolder()
{
    QString folder = qEnvironmentVariable("XDG_STATE_HOME");
    if (!folder.startsWith(QLatin1Char('/')))
        folder = QDir::homePath() + QStringLiteral("/.local/state");
    QDir().mkpath(folder);
    return folder.toStdString();
}
} // namespace

int main(int argc, char* argv[])
{
    // Every argument is part of the meeting's path, as the user gave it, before Qt reads its own options.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    QApplication application(argc, argv);
    quorvane::CQSettingsStore settings;
    quorvane::CPrivateTempFolder privateFolder(StateFolder());
    quorvane::CPrivateTempFolder runtimeFolder;
    CQtUserInteraction user(settings);
    CVexdalApp program(settings, privateFolder, runtimeFolder, user);
    if (!program.InitInstance(arguments))
        return program.HandedOver() ? 0 : 1;
    return QApplication::exec();
}
