#pragma once

#include "app/CVexdalApp.h"
#include "document/CMemorySettingsStore.h"
#include "platform/qt/CPrivateTempFolder.h"
#include "ui/dialogs/CQtUserInteraction.h"

#include <QApplication>
#include <QString>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

// The program started on a meeting file as the user starts it, with settings in memory, for measuring
// what it does next.
struct OpenProgram
{
    explicit OpenProgram(const std::string& path) : program(settings, folder, user)
    {
        program.InitInstance({QString::fromStdString(path)});
    }
    quorvane::CMemorySettingsStore settings;
    quorvane::CPrivateTempFolder folder;
    CQtUserInteraction user{settings};
    CVexdalApp program;
};

// Runs the benchmarks on the offscreen screen (unless another is asked for); the program, if one was
// made, ends before the application does.
inline int RunWindowBenchmarks(int argc, char** argv, std::unique_ptr<OpenProgram>& program)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    program.reset();
    return 0;
}
