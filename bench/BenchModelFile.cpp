// Saving and loading a large meeting file, each beside a baseline that writes or reads the same number
// of bytes to or from the same kind of file in 64 KB blocks.
#include "BenchFile.h"
#include "LargeMeeting.h"
#include "model/CMeeting.h"
#include "model/CMinutesArchive.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace quorvane
{
namespace
{
constexpr std::size_t BLOCK = 64 * 1024;

struct Fixture
{
    // The members are initialized in the order of their declaration: path refers to the path
    // inside file, so file must come first.
    Fixture() : meeting(LargeMeeting::Create()), file("bench_model_file", ".met"), path(file.Path())
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        CMinutesArchive archive(out);
        meeting->Save(archive);
        size = std::filesystem::file_size(path);
    }
    std::unique_ptr<CMeeting> meeting;
    BenchFile file;
    const std::filesystem::path& path;
    std::uintmax_t size = 0;
};

// All four benchmarks share one meeting and one file, made on the first call and before any timed
// loop.
Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_SaveMeeting(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
    {
        // Truncating lets every round write the same file afresh. The stream closes at the end of
        // the round, so writing out its buffer is timed as well.
        std::ofstream out(f.path, std::ios::binary | std::ios::trunc);
        CMinutesArchive archive(out);
        f.meeting->Save(archive);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.size));
}

void BM_WriteBlocksBaseline(benchmark::State& state)
{
    Fixture& f = Shared();
    const std::vector<char> block(BLOCK, 'x');
    // A separate file, so that the meeting BM_LoadMeeting reads is not overwritten; BenchFile
    // removes both.
    const std::string path = f.file.Baseline();
    for (auto _ : state)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        // The last block is cut to what remains: for 150,000 bytes the writes are 65,536, 65,536
        // and 18,928.
        for (std::uintmax_t done = 0; done < f.size; done += BLOCK)
            out.write(block.data(),
                      static_cast<std::streamsize>(std::min<std::uintmax_t>(BLOCK, f.size - done)));
        out.flush();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.size));
}

void BM_LoadMeeting(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
    {
        auto meeting = std::make_unique<CMeeting>();
        std::ifstream in(f.path, std::ios::binary);
        CMinutesArchive archive(in);
        if (!meeting->Load(archive))
            std::abort();
        // Freeing the loaded meeting's items is kept out of the load time, so the meeting is
        // destroyed while the clock is stopped.
        state.PauseTiming();
        meeting.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.size));
}

void BM_ReadBlocksBaseline(benchmark::State& state)
{
    Fixture& f = Shared();
    std::vector<char> block(BLOCK);
    for (auto _ : state)
    {
        std::ifstream in(f.path, std::ios::binary);
        // A short last block makes read fail although bytes arrived, so gcount lets it through.
        // The next read on the failed stream gets 0 bytes and ends the loop.
        while (in.read(block.data(), BLOCK) || in.gcount() > 0)
            benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.size));
}
} // namespace

// Each baseline is registered just before the benchmark it is compared with, so the two stand
// together in the results.
BENCHMARK(BM_WriteBlocksBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_SaveMeeting)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_ReadBlocksBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_LoadMeeting)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
} // namespace quorvane

BENCHMARK_MAIN();
