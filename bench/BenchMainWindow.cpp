// Starting the program on the large meeting until its window is on the screen with the outline filled,
// beside starting a program that shows an empty main window (both as whole processes, the same way); and
// refilling the outline of that meeting, beside walking the item tree the outline is filled from (once with
// the same items in their places, once after an edit that changes them).
#include "BenchFile.h"
#include "LargeMeeting.h"
#include "OpenProgram.h"
#include "app/CVexdalApp.h"
#include "document/CMeetingFile.h"
#include "document/CMemorySettingsStore.h"
#include "document/CVexdalDoc.h"
#include "document/IMinutesView.h"
#include "model/CMeeting.h"
#include "model/IOutlineBuilder.h"
#include "platform/qt/CPrivateTempFolder.h"
#include "ui/dialogs/CQtUserInteraction.h"
#include "ui/frame/CMainFrame.h"
#include "ui/frame/COutlineModel.h"
#include "ui/frame/COverviewTree.h"

#include <QApplication>
#include <QMainWindow>
#include <QProcess>
#include <QTreeView>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace quorvane
{
namespace
{
constexpr const char* CHILD_PROGRAM = "--child-program";
constexpr const char* CHILD_BASELINE = "--child-baseline";

void WaitUntilShown(QWidget& window)
{
    while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QApplication::processEvents();
}

// The child process: a window up as the program brings it up, ending the moment it is on the screen (the
// teardown is not part of starting).
int RunChild(char** argv)
{
    const bool program = std::strcmp(argv[1], quorvane::CHILD_PROGRAM) == 0;
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    if (!program)
    {
        QMainWindow window;
        window.show();
        WaitUntilShown(window);
        std::_Exit(0);
    }
    CMemorySettingsStore settings;
    CPrivateTempFolder folder;
    CQtUserInteraction user{settings};
    CVexdalApp quorvane(settings, folder, user);
    quorvane.InitInstance({QString::fromLocal8Bit(argv[2])});
    WaitUntilShown(*quorvane.MainFrame());
    const QAbstractItemModel& outline = *quorvane.MainFrame()->Overview()->Tree()->model();
    if (outline.rowCount(outline.index(0, 0)) == 0)
        std::_Exit(1);
    std::_Exit(0);
}

struct Fixture
{
    Fixture() : file("bench_main_window", ".met")
    {
        if (!CMeetingFile::Write(file.Path().string(), *LargeMeeting::Create(),
                                 CAtomicFileWriter::Links::Follow)
                 .Ok())
            std::abort();
    }
    BenchFile file;
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void RunChildProcess(benchmark::State& state, const QStringList& arguments)
{
    for (auto _ : state)
    {
        QProcess child;
        child.start(QStringLiteral("/proc/self/exe"), arguments);
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            state.SkipWithError("the child did not show its window");
    }
}

void BM_StartEmptyWindowBaseline(benchmark::State& state)
{
    RunChildProcess(state, {QString::fromLatin1(CHILD_BASELINE)});
}

void BM_StartProgramOnLargeMeeting(benchmark::State& state)
{
    RunChildProcess(state,
                    {QString::fromLatin1(CHILD_PROGRAM), QString::fromStdString(Shared().file.Path())});
}

class NoOutline : public IOutlineBuilder
{
public:
    void Clear() override {}
    Node AddNode(Node, const std::string& label, int, CMinutesItem*) override
    {
        benchmark::DoNotOptimize(label.data());
        return this;
    }
    void SetExpanded(Node, bool) override {}
};

// The program with the large meeting open, for the refill: made on first use and ended before the
// application.
std::unique_ptr<OpenProgram> g_open;

OpenProgram& Open()
{
    if (g_open == nullptr)
        g_open = std::make_unique<OpenProgram>(Shared().file.Path().string());
    return *g_open;
}

void BM_WalkItemTreeBaseline(benchmark::State& state)
{
    const CVexdalDoc& doc = Open().program.Document();
    NoOutline outline;
    for (auto _ : state)
        doc.FillOverview(outline);
}

void BM_RefillOutline(benchmark::State& state)
{
    COverviewTree& overview = *Open().program.MainFrame()->Overview();
    for (auto _ : state)
        overview.OnUpdate(HINT_RELOAD, nullptr);
    state.counters["nodes"] = overview.Outline()->NodeCount();
}

// An edit that changes the outline's shape: an agenda item comes at the end and goes again, each
// followed by the refill, so every refill is a new outline to the view.
void BM_RefillOutlineAfterAddingAnItem(benchmark::State& state)
{
    CVexdalDoc& doc = Open().program.Document();
    COverviewTree& overview = *Open().program.MainFrame()->Overview();
    CMeeting& meeting = *doc.GetMeeting();
    for (auto _ : state)
    {
        CAgendaItem& added = meeting.AppendAgendaItem(std::make_unique<CAgendaItem>(&meeting));
        overview.OnUpdate(HINT_RELOAD, nullptr);
        meeting.RemoveChild(&added);
        overview.OnUpdate(HINT_RELOAD, nullptr);
    }
}
} // namespace

BENCHMARK(BM_StartEmptyWindowBaseline)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_StartProgramOnLargeMeeting)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_WalkItemTreeBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_RefillOutline)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
// Two refills an iteration.
BENCHMARK(BM_RefillOutlineAfterAddingAnItem)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
} // namespace quorvane

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 2 && (std::strcmp(argv[1], quorvane::CHILD_BASELINE) == 0 ||
                      (argc >= 3 && std::strcmp(argv[1], quorvane::CHILD_PROGRAM) == 0)))
        return quorvane::RunChild(argv);
    return quorvane::RunWindowBenchmarks(argc, argv, quorvane::g_open);
}
