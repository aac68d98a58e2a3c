#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <functional>

namespace quorvane
{
// Runs the benchmarks under a Qt application of the given kind (QGuiApplication, QApplication), on the
// offscreen screen unless another is asked for. ready runs once the application stands, atEnd before it
// goes.
template <class Application>
int RunOffscreenBenchmarks(int argc, char** argv, const std::function<void()>& ready = {},
                           const std::function<void()>& atEnd = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    Application application(qtArgc, argv);
    if (ready)
        ready();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (atEnd)
        atEnd();
    return 0;
}
} // namespace quorvane
