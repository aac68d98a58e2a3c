// Selecting an agenda item with a 1 MB discussion until its slip has loaded it, beside setting the same
// text as HTML into a bare QTextEdit (Qt's own import into its own view); and reading the discussion into a
// document that no view shows, the part of the selection that is the RTF reader's.
#include "BenchFile.h"
#include "LargeMeeting.h"
#include "OpenProgram.h"
#include "document/CMeetingFile.h"
#include "document/CVexdalDoc.h"
#include "model/CMeeting.h"
#include "richtext/CRtfReader.h"

#include <QTextDocument>
#include <QTextEdit>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace quorvane
{
namespace
{
constexpr std::size_t DISCUSSION_BYTES = 1 << 20;

struct Fixture
{
    Fixture() : file("bench_slips", ".met"), discussion(LargeMeeting::Discussion(DISCUSSION_BYTES, 7))
    {
        CMeeting meeting;
        meeting.SetTitle("Bench");
        meeting.AppendAgendaItem(std::make_unique<CAgendaItem>(&meeting)).SetDiscussion(discussion);
        if (!CMeetingFile::Write(file.Path().string(), meeting, CAtomicFileWriter::Links::Follow).Ok())
            std::abort();
        QTextDocument document;
        if (!CRtfReader::Read(QByteArrayView(discussion.data(), static_cast<qsizetype>(discussion.size())),
                              document))
            std::abort();
        html = document.toHtml();
    }
    BenchFile file;
    std::string discussion;
    QString html;
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

// Made on first use and ended before the application.
std::unique_ptr<OpenProgram> g_open;

void BM_SetHtmlBaseline(benchmark::State& state)
{
    QTextEdit edit;
    for (auto _ : state)
        edit.setHtml(Shared().html);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Shared().discussion.size()));
}

void BM_ReadIntoBareDocument(benchmark::State& state)
{
    const std::string& rtf = Shared().discussion;
    for (auto _ : state)
    {
        QTextDocument document;
        if (!CRtfReader::Read(QByteArrayView(rtf.data(), static_cast<qsizetype>(rtf.size())), document))
            state.SkipWithError("not read");
    }
}

void BM_SelectItemWithLargeDiscussion(benchmark::State& state)
{
    if (g_open == nullptr)
        g_open = std::make_unique<OpenProgram>(Shared().file.Path().string());
    CVexdalDoc& doc = g_open->program.Document();
    CMeeting& meeting = *doc.GetMeeting();
    CAgendaItem* item = meeting.GetAgendaItems().front().get();
    for (auto _ : state)
    {
        doc.SelectItem(item, true);
        state.PauseTiming();
        doc.SelectItem(&meeting, true);
        state.ResumeTiming();
    }
    if (doc.IsModified() || item->GetDiscussion() != Shared().discussion)
        state.SkipWithError("the discussion changed without an edit");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Shared().discussion.size()));
}
} // namespace

BENCHMARK(BM_SetHtmlBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_ReadIntoBareDocument)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_SelectItemWithLargeDiscussion)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
} // namespace quorvane

int main(int argc, char** argv)
{
    return quorvane::RunWindowBenchmarks(argc, argv, quorvane::g_open);
}
