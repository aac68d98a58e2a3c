// The minutes library over 1,000 generated meetings (about 100 MB): the first index build beside reading
// the same files once through the meeting reader and the RTF plain-text reader; a refresh after one file
// changed; a search and the open-actions query beside ripgrep over the same texts exported as plain files;
// and, for the first build, the least that filling a full-text table with the same texts costs.
// Each runs on two libraries: /uniform:0 is a series of minutes as people write them (varied words, most
// actions distinct, some carried over a few times); /uniform:1 repeats one meeting with a dozen words,
// so every word is in nearly every item and every action is carried over through all 1,000 meetings.
#include "LargeMeeting.h"
#include "MeetingSeries.h"
#include "document/CMeetingFile.h"
#include "library/CMinutesLibrary.h"
#include "library/CSqlStatement.h"
#include "library/CSqliteDatabase.h"
#include "library/OutlineOrder.h"
#include "messaging/RtfPlainText.h"
#include "model/CActionItem.h"
#include "model/CMeeting.h"

#include <benchmark/benchmark.h>

#include <array>
#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quorvane
{
namespace
{
constexpr int MEETINGS = 1000;

// The texts the index holds of one item: title, speaker, description, discussion, attendees.
using ItemTexts = std::array<std::string, 5>;

// Every item's texts of one meeting, as the baseline reads them.
std::vector<ItemTexts> TextsOf(const CMeeting& meeting)
{
    std::vector<ItemTexts> rows;
    for (const CMinutesItem* item : quorvane::OutlineOrder(meeting))
    {
        ItemTexts& row = rows.emplace_back();
        row[0] = item->GetTitle();
        if (item->IsMeeting())
        {
            row[2] = meeting.GetLocation();
            for (const Attendee& attendee : meeting.GetAttendees())
                row[4].append(attendee.name).append("; ");
        }
        else if (item->IsAgendaItem())
        {
            const auto& agenda = static_cast<const CAgendaItem&>(*item);
            row[1] = agenda.GetSpeaker();
            row[2] = agenda.GetDescription();
            row[3] = quorvane::RtfPlainText(agenda.GetDiscussion());
        }
        else
        {
            const auto& action = static_cast<const CActionItem&>(*item);
            row[3] = quorvane::RtfPlainText(action.GetDiscussion());
            row[4] = action.GetAssignee();
        }
    }
    return rows;
}

struct Library
{
    explicit Library(bool uniform)
        : root(std::filesystem::temp_directory_path() /
               ("bench_library_" + std::to_string(getpid()) + (uniform ? "_uniform" : "_varied"))),
          meetings(root / "meetings"), texts(root / "texts"), index((root / "index.sqlite").string())
    {
        std::filesystem::create_directories(meetings);
        std::filesystem::create_directories(texts);
        LargeMeeting::Shape shape;
        shape.topLevelItems = 12;
        shape.subItemsPerItem = 2;
        shape.actionsPerAgendaItem = 2;
        shape.discussionBytes = 1100;
        shape.attendees = 12;
        MeetingSeries series(shape);
        std::unique_ptr<CMeeting> meeting = LargeMeeting::Create(shape);
        for (int i = 0; i < MEETINGS; ++i)
        {
            if (uniform)
            {
                meeting->SetTitle("Meeting " + std::to_string(i));
                meeting->SetStart({2026, static_cast<std::uint16_t>(1 + i % 12), 0,
                                   static_cast<std::uint16_t>(1 + i % 28), 10, 0, 0, 0});
            }
            else
                meeting = series.Next();
            const std::string path = (meetings / ("m" + std::to_string(i) + ".met")).string();
            if (!CMeetingFile::Write(path, *meeting, CAtomicFileWriter::Links::Follow))
                throw std::runtime_error("cannot write " + path);
            std::ofstream exported((texts / ("m" + std::to_string(i) + ".txt")).string());
            for (const ItemTexts& row : TextsOf(*meeting))
                for (const std::string& text : row)
                    exported << text << '\n';
        }
        CMinutesLibrary built(index);
        if (!built.Refresh({meetings.string()}))
            throw std::runtime_error("cannot build the index");
    }
    ~Library()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::filesystem::path root;
    std::filesystem::path meetings;
    std::filesystem::path texts;
    std::string index;
};

Library& Shared(bool uniform)
{
    if (uniform)
    {
        static Library same(true);
        return same;
    }
    static Library varied(false);
    return varied;
}

void BM_ReadFilesBaseline(benchmark::State& state)
{
    Library& library = Shared(state.range(0) != 0);
    for (auto _ : state)
        for (const auto& entry : std::filesystem::directory_iterator(library.meetings))
        {
            CMeeting meeting;
            if (!CMeetingFile::Read(entry.path().string(), meeting))
                state.SkipWithError("cannot read a meeting");
            benchmark::DoNotOptimize(TextsOf(meeting));
        }
}

void BM_FirstIndexBuild(benchmark::State& state)
{
    Library& library = Shared(state.range(0) != 0);
    const std::string index = library.index + ".first";
    for (auto _ : state)
    {
        state.PauseTiming();
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(index + suffix);
        state.ResumeTiming();
        CMinutesLibrary built(index);
        if (!built.Refresh({library.meetings.string()}))
            state.SkipWithError("cannot build the index");
    }
}

// The items' texts of the realistic library, already read, inserted into a bare full-text table in one
// transaction that never syncs: no build of the index, which also reads the files and keeps the meetings
// and actions, can take less. /lean:0 is the table as the index keeps it (the text for snippets, every
// position to mark, each column's length to rank by); /lean:1 keeps none of them, so it could neither
// show, mark nor rank a hit.
void BM_FullTextFloor(benchmark::State& state)
{
    std::vector<ItemTexts> rows;
    for (const auto& entry : std::filesystem::directory_iterator(Shared(false).meetings))
    {
        CMeeting meeting;
        if (!CMeetingFile::Read(entry.path().string(), meeting))
            state.SkipWithError("cannot read a meeting");
        std::vector<ItemTexts> texts = TextsOf(meeting);
        std::move(texts.begin(), texts.end(), std::back_inserter(rows));
    }
    const std::string path = Shared(false).index + ".floor";
    for (auto _ : state)
    {
        state.PauseTiming();
        std::filesystem::remove(path);
        state.ResumeTiming();
        CSqliteDatabase db(path);
        db.Exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -65536; BEGIN");
        db.Exec(state.range(0) != 0 ? "CREATE VIRTUAL TABLE t USING fts5(a, b, c, d, e, content = '', "
                                      "detail = none, columnsize = 0)"
                                    : "CREATE VIRTUAL TABLE t USING fts5(a, b, c, d, e, "
                                      "tokenize = 'unicode61 remove_diacritics 2');"
                                      "INSERT INTO t(t, rank) VALUES('hashsize', 16777216)");
        CSqlStatement insert(db.Handle(),
                             "INSERT INTO t(rowid, a, b, c, d, e) VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
        std::int64_t rowid = 0;
        for (const ItemTexts& row : rows)
        {
            insert.Bind(1, ++rowid);
            for (int column = 0; column < 5; ++column)
                insert.Bind(column + 2, row[static_cast<std::size_t>(column)]);
            insert.Run();
        }
        db.Exec("COMMIT");
    }
}

void BM_RefreshOneChanged(benchmark::State& state)
{
    Library& library = Shared(state.range(0) != 0);
    CMinutesLibrary index(library.index);
    const std::string changed = (library.meetings / "m500.met").string();
    int round = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::filesystem::last_write_time(changed, std::filesystem::file_time_type::clock::now() +
                                                      std::chrono::seconds(++round));
        state.ResumeTiming();
        const ResultOf<RefreshReport> report = index.Refresh({library.meetings.string()});
        if (!report || report.Value().read != 1)
            state.SkipWithError("the refresh did not read the changed file");
    }
}

void BM_Search(benchmark::State& state)
{
    CMinutesLibrary index(Shared(state.range(0) != 0).index);
    for (auto _ : state)
    {
        const ResultOf<SearchHits> hits = index.Search("deadline owner");
        if (!hits || hits.Value().best.empty())
            state.SkipWithError("nothing found");
    }
}

void BM_OpenActions(benchmark::State& state)
{
    CMinutesLibrary index(Shared(state.range(0) != 0).index);
    for (auto _ : state)
    {
        const ResultOf<std::vector<OpenAction>> actions = index.OpenActions({2026, 6, 0, 1, 0, 0, 0, 0});
        if (!actions || actions.Value().empty())
            state.SkipWithError("no open action");
    }
}

// ripgrep over the exported texts, as a search with no index does it.
void BM_RipgrepBaseline(benchmark::State& state)
{
    const std::string folder = Shared(state.range(0) != 0).texts.string();
    std::vector<std::string> args{"rg", "--count", "-i", "deadline", folder};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state)
    {
        pid_t child = 0;
        int status = 0;
        if (posix_spawnp(&child, "rg", &actions, nullptr, argv.data(), environ) != 0 ||
            waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        {
            state.SkipWithError("ripgrep did not run (apt-get install ripgrep)");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}
} // namespace

BENCHMARK(BM_ReadFilesBaseline)
    ->ArgName("uniform")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_FirstIndexBuild)
    ->ArgName("uniform")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_FullTextFloor)->ArgName("lean")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_RefreshOneChanged)->ArgName("uniform")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RipgrepBaseline)->ArgName("uniform")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search)->ArgName("uniform")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenActions)->ArgName("uniform")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
} // namespace quorvane

BENCHMARK_MAIN();
