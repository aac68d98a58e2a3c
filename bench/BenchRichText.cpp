// Reading the RTF export of a large meeting (about 5 MB) into a QTextDocument beside Qt's own HTML import
// (setHtml) of the same document, and writing the document as RTF beside Qt's HTML export (toHtml).
// Then reading shapes of input that once took time out of proportion to their size, each at two sizes, beside
// plain paragraphs: the pace (bytes per second) stays near the paragraphs' and does not fall as they grow.
// Last, a table of two columns read from RTF beside Qt's HTML import of the same table, at two sizes.
#include "ExportedMinutes.h"
#include "LargeMeeting.h"
#include "OffscreenBenchmarks.h"
#include "model/CMeeting.h"
#include "richtext/CRtfReader.h"
#include "richtext/CRtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <utility>

namespace quorvane
{
namespace
{
struct Fixture
{
    Fixture()
    {
        // 42 agenda items with 4 sub-items each and 5 actions under every item: 1260 discussions of 4 KB.
        LargeMeeting::Shape shape;
        shape.topLevelItems = 42;
        rtf = ExportedMinutes(*LargeMeeting::Create(shape));
        if (!CRtfReader::Read(rtf, document))
            std::abort();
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
        benchmark::DoNotOptimize(CRtfReader::Read(f.rtf, document));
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
enum class Shape
{
    Paragraphs, // the baseline
    TabStops,   // a paragraph's tab stops, given once, for every paragraph after
    ListTable,  // list definitions, each referred to by a paragraph
    LongList,   // one list of bullets
    Fonts,      // a font for every run
    TableRows,  // one table of many rows
    LoneCells,  // cells that no row ends
    CodePages,  // a code page for every character, none of which exists
};

QByteArray Input(Shape shape, int n)
{
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 0; i < n; ++i)
    {
        const QByteArray number = QByteArray::number(i);
        switch (shape)
        {
        case Shape::Paragraphs:
            rtf += "\\pard\\qc paragraph " + number + "\\par ";
            break;
        case Shape::TabStops:
            rtf += "\\tx" + number;
            break;
        case Shape::ListTable:
            rtf += "{\\*\\listtable{\\list\\listlevel\\levelnfc0\\listid" + number +
                   "}}{\\*\\listoverridetable{\\listoverride\\listid" + number + "\\ls" + number + "}}";
            break;
        case Shape::LongList:
            rtf += "{\\pntext\\tab}{\\*\\pn\\pnlvlblt}item " + number + "\\par ";
            break;
        case Shape::Fonts:
            rtf += "{\\fonttbl{\\f" + number + " Font" + number + ";}}\\f" + number + " run ";
            break;
        case Shape::TableRows:
            rtf += "\\intbl cell " + number + "\\cell\\row ";
            break;
        case Shape::LoneCells:
            rtf += "\\intbl x\\cell ";
            break;
        case Shape::CodePages:
            rtf += "\\ansicpg" + QByteArray::number(100000 + i) + "\\'e9";
            break;
        }
    }
    if (shape == Shape::TabStops)
        rtf += QByteArray("tabs\\par ").repeated(n);
    if (shape == Shape::ListTable)
    {
        for (int i = 0; i < n; ++i)
            rtf += "\\pard\\ls" + QByteArray::number(i) + " item\\par ";
    }
    return rtf + "}";
}

void BM_ReadShape(benchmark::State& state, Shape shape)
{
    const QByteArray rtf = Input(shape, static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        QTextDocument document;
        benchmark::DoNotOptimize(CRtfReader::Read(rtf, document));
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rtf.size()));
}

void RegisterShapes()
{
    const std::pair<const char*, Shape> shapes[] = {
        {"Paragraphs", Shape::Paragraphs}, {"TabStops", Shape::TabStops},   {"ListTable", Shape::ListTable},
        {"LongList", Shape::LongList},     {"Fonts", Shape::Fonts},         {"TableRows", Shape::TableRows},
        {"CodePages", Shape::CodePages},   {"LoneCells", Shape::LoneCells},
    };
    for (const auto& [name, shape] : shapes)
    {
        benchmark::RegisterBenchmark((std::string("BM_ReadShape/") + name).c_str(), BM_ReadShape, shape)
            ->Arg(2000)
            ->Arg(8000)
            ->Unit(benchmark::kMillisecond);
    }
}

// Rows of two cells, each row defined as word processors define it.
QByteArray TableRtf(int rows)
{
    QByteArray rtf = "{\\rtf1 ";
    for (int i = 0; i < rows; ++i)
    {
        const QByteArray number = QByteArray::number(i);
        rtf +=
            "\\trowd\\cellx2000\\cellx4000\\pard\\intbl a" + number + "\\cell b" + number + "\\cell\\row\r\n";
    }
    return rtf + "}";
}

void BM_ReadTable(benchmark::State& state)
{
    const QByteArray rtf = TableRtf(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        QTextDocument document;
        benchmark::DoNotOptimize(CRtfReader::Read(rtf, document));
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * rtf.size()));
}

void BM_ReadTableHtmlBaseline(benchmark::State& state)
{
    QTextDocument table;
    if (!CRtfReader::Read(TableRtf(static_cast<int>(state.range(0))), table))
        std::abort();
    const QString html = table.toHtml();
    for (auto _ : state)
    {
        QTextDocument document;
        document.setHtml(html);
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * html.size()));
}
} // namespace

BENCHMARK(BM_ReadTableHtmlBaseline)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadTable)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SetHtmlBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_ToHtmlBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_WriteRtf)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
} // namespace quorvane

int main(int argc, char** argv)
{
    return quorvane::RunOffscreenBenchmarks<QGuiApplication>(argc, argv, quorvane::RegisterShapes);
}
