// Reading RTF at the pace of a plain scan of the same bytes; a table beside the same text without one;
// reading and plain text of inputs doubled three times (time and the memory the document holds should double
// with them); and quorvane-convert text beside unrtf, in the CPU time of each program.
#include "ExportedMinutes.h"
#include "LargeMeeting.h"
#include "OffscreenBenchmarks.h"
#include "model/CMeeting.h"
#include "richtext/CRtfReader.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace quorvane
{
namespace
{
const QByteArray& Discussion()
{
    static const QByteArray discussion = QByteArray::fromStdString(LargeMeeting::Discussion(1 << 20, 7));
    return discussion;
}

// What any reader of the bytes must do at least: look at each of them once.
void BM_ScanBaseline(benchmark::State& state)
{
    const QByteArray& rtf = Discussion();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            std::count_if(rtf.begin(), rtf.end(), [](char c) { return c == '\\' || c == '{' || c == '}'; }));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rtf.size()));
}

// Bytes that malloc has handed out, large blocks included.
std::size_t Allocated()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void ReadAndCount(benchmark::State& state, const QByteArray& rtf, bool text)
{
    std::size_t held = 0;
    for (auto _ : state)
    {
        const std::size_t before = Allocated();
        QTextDocument document;
        if (!CRtfReader::Read(rtf, document))
            state.SkipWithError("out of memory");
        held = Allocated() - before;
        if (text)
            benchmark::DoNotOptimize(document.toPlainText().toUtf8());
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rtf.size()));
    state.counters["held_MB"] = static_cast<double>(held) / (1 << 20);
}

void BM_ReadDiscussion(benchmark::State& state)
{
    ReadAndCount(state, Discussion(), false);
}

// Rows of two cells, each row defined as word processors define it; or the same cells' text as paragraphs.
QByteArray Rows(int rows, bool table)
{
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 0; i < rows; ++i)
    {
        const QByteArray number = QByteArray::number(i);
        rtf += table ? "\\trowd\\cellx2000\\cellx4000\\pard\\intbl a" + number + "\\cell b" + number +
                           "\\cell\\row\r\n"
                     : "\\pard a" + number + "\\par b" + number + "\\par\r\n";
    }
    return rtf + "}";
}

QByteArray Paragraphs(int paragraphs)
{
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 0; i < paragraphs; ++i)
        rtf += "paragraph " + QByteArray::number(i) + "\\par\r\n";
    return rtf + "}";
}

void BM_ReadTextWithoutTableBaseline(benchmark::State& state)
{
    ReadAndCount(state, Rows(static_cast<int>(state.range(0)), false), false);
}

void BM_ReadTable(benchmark::State& state)
{
    ReadAndCount(state, Rows(static_cast<int>(state.range(0)), true), false);
}

void BM_ReadTableRows(benchmark::State& state)
{
    ReadAndCount(state, Rows(static_cast<int>(state.range(0)), true), false);
}

void BM_TextOfTableRows(benchmark::State& state)
{
    ReadAndCount(state, Rows(static_cast<int>(state.range(0)), true), true);
}

void BM_ReadParagraphs(benchmark::State& state)
{
    ReadAndCount(state, Paragraphs(static_cast<int>(state.range(0))), false);
}

void BM_TextOfParagraphs(benchmark::State& state)
{
    ReadAndCount(state, Paragraphs(static_cast<int>(state.range(0))), true);
}

// The exported minutes of 18 agenda items with 4 sub-items and 5 actions each (about 2.2 MB), in a file.
const BenchFile& Minutes()
{
    static const BenchFile file("bench_text_minutes", ".rtf");
    static const bool written = []
    {
        LargeMeeting::Shape shape;
        shape.topLevelItems = 18;
        QFile out(QString::fromStdString(file.Path().string()));
        return out.open(QIODevice::WriteOnly) &&
               out.write(ExportedMinutes(*LargeMeeting::Create(shape))) >= 0;
    }();
    if (!written)
        std::abort();
    return file;
}

double ChildrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The time of each run is the CPU time of the program: the machine's load does not count.
void RunProgram(benchmark::State& state, const QString& program, const QStringList& arguments)
{
    for (auto _ : state)
    {
        const double before = ChildrenCpuSeconds();
        QProcess child;
        child.setStandardOutputFile(QProcess::nullDevice());
        child.start(program, arguments);
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        {
            state.SkipWithError(("cannot run " + program.toStdString()).c_str());
            break;
        }
        state.SetIterationTime(ChildrenCpuSeconds() - before);
    }
}

void BM_UnrtfTextBaseline(benchmark::State& state)
{
    RunProgram(state, QStringLiteral("unrtf"),
               {QStringLiteral("--text"), QString::fromStdString(Minutes().Path().string())});
}

void BM_ConvertText(benchmark::State& state)
{
    RunProgram(state, QStringLiteral(QUORVANE_CONVERT),
               {QStringLiteral("text"), QString::fromStdString(Minutes().Path().string())});
}
} // namespace

BENCHMARK(BM_ScanBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDiscussion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTextWithoutTableBaseline)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTable)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTableRows)->Arg(12500)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextOfTableRows)->Arg(12500)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadParagraphs)
    ->Arg(62500)
    ->Arg(125000)
    ->Arg(250000)
    ->Arg(500000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextOfParagraphs)
    ->Arg(62500)
    ->Arg(125000)
    ->Arg(250000)
    ->Arg(500000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnrtfTextBaseline)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertText)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
} // namespace quorvane

int main(int argc, char** argv)
{
    return quorvane::RunOffscreenBenchmarks<QGuiApplication>(argc, argv);
}
