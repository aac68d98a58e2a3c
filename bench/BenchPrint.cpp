// Printing the minutes to PDF (the Print command's layout: page markers, footers, fitted pictures, written
// to a file as the Export command writes it) beside Qt's own printing of the same document
// (QTextDocument::print into memory), at three lengths of the generated minutes (4, 16 and 40 agenda items;
// 40 make 422 pages); and the PDF of inputs doubled three times - short paragraphs, empty agenda items -
// whose time per doubling shows whether the work grows in proportion to the input.
#include "BenchFile.h"
#include "ExportedMinutes.h"
#include "LargeMeeting.h"
#include "OffscreenBenchmarks.h"
#include "model/CAgendaItem.h"
#include "model/CMeeting.h"
#include "platform/KeepFreedMemory.h"
#include "richtext/CRtfReader.h"
#include "richtext/MinutesPdf.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <map>

#include <sys/resource.h>

namespace quorvane
{
namespace
{
// Made once for each argument: the benchmarks run an argument several times.
const QByteArray& Made(std::map<long, QByteArray>& made, long argument,
                       const std::function<QByteArray()>& make)
{
    QByteArray& rtf = made[argument];
    if (rtf.isEmpty())
        rtf = make();
    return rtf;
}

// The exported minutes (with page markers) of the generated meeting with that many agenda items.
const QByteArray& Minutes(long topLevelItems)
{
    static std::map<long, QByteArray> made;
    return Made(made, topLevelItems,
                [topLevelItems]
                {
                    LargeMeeting::Shape shape;
                    shape.topLevelItems = static_cast<int>(topLevelItems);
                    return ExportedMinutes(*LargeMeeting::Create(shape));
                });
}

// RTF of that many short paragraphs.
const QByteArray& Paragraphs(long count)
{
    static std::map<long, QByteArray> made;
    return Made(made, count,
                [count]
                {
                    QByteArray rtf = "{\\rtf1 ";
                    for (long i = 0; i < count; ++i)
                        rtf += "Item\\par ";
                    return rtf + "}";
                });
}

// The minutes of a meeting of that many agenda items with nothing but their titles.
const QByteArray& EmptyItems(long count)
{
    static std::map<long, QByteArray> made;
    return Made(made, count,
                [count]
                {
                    CMeeting meeting;
                    for (long i = 0; i < count; ++i)
                        meeting.AppendAgendaItem(std::make_unique<CAgendaItem>(&meeting));
                    return ExportedMinutes(meeting);
                });
}

void PrintToPdf(benchmark::State& state, const QByteArray& rtf)
{
    const BenchFile pdf("bench_print", ".pdf");
    for (auto _ : state)
    {
        if (!quorvane::WriteMinutesPdf(rtf, QStringLiteral("Minutes"), pdf.Path().string()))
            state.SkipWithError("the PDF was not written");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rtf.size()));
    state.SetComplexityN(state.range(0));
    // The process's peak so far: the inputs come in growing order, so it is this run's own peak.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

void BM_PrintMinutes(benchmark::State& state)
{
    PrintToPdf(state, Minutes(state.range(0)));
}

void BM_QtPrintBaseline(benchmark::State& state)
{
    const QByteArray& rtf = Minutes(state.range(0));
    for (auto _ : state)
    {
        QTextDocument document;
        if (!CRtfReader::Read(rtf, document))
            std::abort();
        QByteArray pdf;
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        document.print(&writer);
        benchmark::DoNotOptimize(pdf.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rtf.size()));
}

void BM_PdfOfParagraphs(benchmark::State& state)
{
    PrintToPdf(state, Paragraphs(state.range(0)));
}

void BM_PdfOfEmptyAgendaItems(benchmark::State& state)
{
    PrintToPdf(state, EmptyItems(state.range(0)));
}
} // namespace

BENCHMARK(BM_QtPrintBaseline)->Arg(4)->Arg(16)->Arg(40)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PrintMinutes)->Arg(4)->Arg(16)->Arg(40)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PdfOfParagraphs)
    ->Arg(31250)
    ->Arg(62500)
    ->Arg(125000)
    ->Arg(250000)
    ->Iterations(1)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PdfOfEmptyAgendaItems)
    ->Arg(6250)
    ->Arg(12500)
    ->Arg(25000)
    ->Arg(50000)
    ->Iterations(1)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
} // namespace quorvane

int main(int argc, char** argv)
{
    // As the command-line tool runs.
    quorvane::KeepFreedMemory();
    return quorvane::RunOffscreenBenchmarks<QGuiApplication>(argc, argv);
}
