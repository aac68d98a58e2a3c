// The minutes library over 1,000 generated meetings (about 100 MB): the first index build beside reading
// the same files once through the meeting reader and the RTF plain-text reader; a refresh after one file
// changed; a search and the open-actions query beside ripgrep over the same texts exported as plain files.
// Each runs on two libraries: /uniform:0 is a series of minutes as people write them (varied words, most
// actions distinct, some carried over a few times); /uniform:1 repeats one meeting with a dozen words,
// so every word is in nearly every item and every action is carried over through all 1,000 meetings.
#include "LargeMeeting.h"
#include "MeetingSeries.h"
#include "document/CMeetingFile.h"
#include "library/CMinutesLibrary.h"
#include "library/OutlineOrder.h"
#include "messaging/RtfPlainText.h"
#include "model/CActionItem.h"
#include "model/CMeeting.h"

#include <benchmark/benchmark.h>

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

// Every text the index holds of one meeting, as the baseline reads it.
std::string PlainTexts(const CMeeting& meeting)
{
    std::string text;
    for (const CMinutesItem* item : quorvane::OutlineOrder(meeting))
    {
        text += item->GetTitle() + '\n';
        if (item->IsAgendaItem())
        {
            const auto& agenda = static_cast<const CAgendaItem&>(*item);
            text += agenda.GetSpeaker() + '\n' + agenda.GetDescription() + '\n' +
                    quorvane::RtfPlainText(agenda.GetDiscussion()) + '\n';
        }
        else if (item->IsActionItem())
        {
            const auto& action = static_cast<const CActionItem&>(*item);
            text += action.GetAssignee() + '\n' + quorvane::RtfPlainText(action.GetDiscussion()) + '\n';
        }
    }
    return text;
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
            std::ofstream((texts / ("m" + std::to_string(i) + ".txt")).string()) << PlainTexts(*meeting);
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

Library& Shared(const benchmark::State& state)
{
    if (state.range(0) != 0)
    {
        static Library uniform(true);
        return uniform;
    }
    static Library varied(false);
    return varied;
}

void BM_ReadFilesBaseline(benchmark::State& state)
{
    Library& library = Shared(state);
    for (auto _ : state)
        for (const auto& entry : std::filesystem::directory_iterator(library.meetings))
        {
            CMeeting meeting;
            if (!CMeetingFile::Read(entry.path().string(), meeting))
                state.SkipWithError("cannot read a meeting");
            benchmark::DoNotOptimize(PlainTexts(meeting));
        }
}

void BM_FirstIndexBuild(benchmark::State& state)
{
    Library& library = Shared(state);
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

void BM_RefreshOneChanged(benchmark::State& state)
{
    Library& library = Shared(state);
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
    CMinutesLibrary index(Shared(state).index);
    for (auto _ : state)
    {
        const ResultOf<std::vector<SearchHit>> hits = index.Search("deadline owner");
        if (!hits || hits.Value().empty())
            state.SkipWithError("nothing found");
    }
}

void BM_OpenActions(benchmark::State& state)
{
    CMinutesLibrary index(Shared(state).index);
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
    const std::string folder = Shared(state).texts.string();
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
BENCHMARK(BM_RefreshOneChanged)->ArgName("uniform")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RipgrepBaseline)->ArgName("uniform")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search)->ArgName("uniform")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenActions)->ArgName("uniform")->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
} // namespace quorvane

BENCHMARK_MAIN();
