#include "app/CVexdalApp.h"
#include "platform/CPrivateTempFolder.h"
#include "platform/CQSettingsStore.h"
#include "ui/dialogs/CQtUserInteraction.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Every argument is part of the meeting's path, as the user gave it, before Qt reads its own options.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    QApplication application(argc, argv);
    CQSettingsStore settings;
    CPrivateTempFolder tempFolder;
    CQtUserInteraction user;
    CVexdalApp program(settings, tempFolder, user);
    if (!program.InitInstance(arguments))
        return 1;
    return QApplication::exec();
}
