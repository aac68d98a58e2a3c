// Reading the RTF export of a large meeting (about 5 MB) into a QTextDocument beside Qt's own HTML import
// (setHtml) of the same document, and writing the document as RTF beside Qt's HTML export (toHtml).
#include "LargeMeeting.h"
#include "export/CRtfExporter.h"
#include "model/CMeeting.h"
#include "richtext/CRtfReader.h"
#include "richtext/CRtfWriter.h"

#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace
{
struct Fixture
{
    Fixture()
    {
        // 42 agenda items with 4 sub-items each and 5 actions under every item: 1260 discussions of 4 KB.
        LargeMeeting::Shape shape;
        shape.topLevelItems = 42;
        const auto meeting = LargeMeeting::Create(shape);
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("bench_rich_text_" + std::to_string(getpid()) + ".rtf"))
                                     .string();
        if (!CRtfExporter(*meeting, true, "Tahoma", 1).Convert(path))
            std::abort();
        QFile file(QString::fromStdString(path));
        if (file.open(QIODevice::ReadOnly))
            rtf = file.readAll();
        file.remove();
        CRtfReader::Read(rtf, document);
        html = document.toHtml();
        written = CRtfWriter::Write(document);
    }

    QByteArray rtf;
    QTextDocument document;
    QString html;
    QByteArray written;
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_ReadRtf(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
    {
        QTextDocument document;
        CRtfReader::Read(f.rtf, document);
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.rtf.size()));
}

void BM_SetHtmlBaseline(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
    {
        QTextDocument document;
        document.setHtml(f.html);
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.html.size()));
}

void BM_WriteRtf(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(CRtfWriter::Write(f.document));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.written.size()));
}

void BM_ToHtmlBaseline(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.document.toHtml());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.html.size()));
}
} // namespace

BENCHMARK(BM_SetHtmlBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_ToHtmlBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_WriteRtf)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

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
