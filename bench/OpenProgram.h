#pragma once

#include "OffscreenBenchmarks.h"
#include "app/CVexdalApp.h"
#include "document/CMemorySettingsStore.h"
#include "platform/qt/CPrivateTempFolder.h"
#include "ui/dialogs/CQtUserInteraction.h"

#include <QApplication>
#include <QString>

#include <memory>
#include <string>

namespace quorvane
{
// The program started on a meeting file as the user starts it, with settings in memory, for measuring
// what it does next.
struct OpenProgram
{
    explicit OpenProgram(const std::string& path) : program(settings, folder, user)
    {
        program.InitInstance({QString::fromStdString(path)});
    }
    CMemorySettingsStore settings;
    CPrivateTempFolder folder;
    CQtUserInteraction user{settings};
    CVexdalApp program;
};

// Runs the benchmarks on the offscreen screen (unless another is asked for); the program, if one was
// made, ends before the application does.
inline int RunWindowBenchmarks(int argc, char** argv, std::unique_ptr<OpenProgram>& program)
{
    return RunOffscreenBenchmarks<QApplication>(argc, argv, {}, [&program] { program.reset(); });
}
} // namespace quorvane
