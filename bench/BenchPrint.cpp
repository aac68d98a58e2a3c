// Printing the minutes to PDF (the Print command's layout: page markers, footers, fitted pictures) beside
// Qt's own printing of the same document (QTextDocument::print), at two lengths of the minutes: the pace
// (bytes of RTF per second) stays near Qt's and does not fall as the minutes grow.
#include "ExportedMinutes.h"
#include "LargeMeeting.h"
#include "model/CMeeting.h"
#include "richtext/CRtfReader.h"
#include "richtext/MinutesPdf.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>

namespace
{
// The exported minutes (with page markers) of a meeting with that many agenda items.
const QByteArray& Minutes(int topLevelItems)
{
    static std::map<int, QByteArray> made;
    QByteArray& rtf = made[topLevelItems];
    if (!rtf.isEmpty())
        return rtf;
    LargeMeeting::Shape shape;
    shape.topLevelItems = topLevelItems;
    rtf = ExportedMinutes(*LargeMeeting::Create(shape));
    return rtf;
}

void BM_PrintMinutes(benchmark::State& state)
{
    const QByteArray& rtf = Minutes(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(quorvane::MinutesPdf(rtf, QStringLiteral("Minutes")));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rtf.size()));
}

void BM_QtPrintBaseline(benchmark::State& state)
{
    const QByteArray& rtf = Minutes(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        QTextDocument document;
        if (!quorvane::CRtfReader::Read(rtf, document))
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
} // namespace

BENCHMARK(BM_QtPrintBaseline)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PrintMinutes)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
