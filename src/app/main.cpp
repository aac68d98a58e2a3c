#include "app/CVexdalApp.h"
#include "platform/qt/CPrivateTempFolder.h"
#include "platform/qt/CQSettingsStore.h"
#include "ui/dialogs/CQtUserInteraction.h"

#include "Version.h"

#include <QApplication>
#include <QDir>

#include <cstring>
#include <iostream>

namespace quorvane
{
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
} // namespace quorvane

int main(int argc, char* argv[])
{
    // The usual answers to a lone --version or --help, before anything of the window starts; any other
    // command line is the path of a meeting.
    if (argc == 2 && (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "--help") == 0))
    {
        if (std::strcmp(argv[1], "--version") == 0)
            std::cout << "quorvane " << quorvane::VERSION << '\n';
        else
            std::cout << "usage: quorvane [MEETING.met]\n"
                         "Opens the meeting (every argument together is one path), else the last one.\n";
        return 0;
    }
    // Every argument is part of the meeting's path, as the user gave it, before Qt reads its own options.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    QApplication application(argc, argv);
    quorvane::CQSettingsStore settings;
    quorvane::CPrivateTempFolder privateFolder(quorvane::StateFolder());
    quorvane::CPrivateTempFolder runtimeFolder;
    quorvane::CQtUserInteraction user(settings);
    quorvane::CVexdalApp program(settings, privateFolder, runtimeFolder, user);
    if (!program.InitInstance(arguments))
        return program.HandedOver() ? 0 : 1;
    return QApplication::exec();
}
