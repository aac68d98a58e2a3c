// The RTF export of the large meeting beside writing the same number of bytes to a file, and the
// discussion merger alone beside one pass over the same bytes.
#include "BenchFile.h"
#include "LargeMeeting.h"
#include "export/CRtfExporter.h"
#include "export/ConvertDiscussion.h"
#include "model/CMeeting.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace quorvane
{
namespace
{
struct Fixture
{
    Fixture()
        : meeting(LargeMeeting::Create()), file("bench_rtf_export", ".rtf"), path(file.Path()),
          discussion(LargeMeeting::Discussion(64 << 20, 7))
    {
        if (!CRtfExporter(*meeting, false, "Tahoma", 1).Convert(path.string()))
            std::abort();
        size = std::filesystem::file_size(path);
        bytes.assign(size, 'x');
    }
    std::unique_ptr<CMeeting> meeting;
    BenchFile file;
    const std::filesystem::path& path;
    std::size_t size = 0;
    std::string bytes; // as many as the export writes
    std::string discussion;
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void WriteFile(const std::string& path, const std::string& bytes, bool sync)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const char* data = bytes.data();
    for (std::size_t left = bytes.size(); left > 0;)
    {
        const ssize_t written = ::write(fd, data, left);
        if (written <= 0)
            std::abort();
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    if (sync)
        ::fsync(fd);
    ::close(fd);
}

void BM_ExportMeeting(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(CRtfExporter(*f.meeting, false, "Tahoma", 1).Convert(f.path.string()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.size));
}

// Writing the export's number of bytes, as is.
void BM_WriteBaseline(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
        WriteFile(f.file.Baseline(), f.bytes, false);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.size));
}

// The same, flushed to disk and renamed into place like the export's file.
void BM_WriteSyncedBaseline(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
    {
        WriteFile(f.file.Baseline(), f.bytes, true);
        std::rename(f.file.Baseline().c_str(), (f.path.string() + ".renamed").c_str());
    }
    std::filesystem::remove(f.path.string() + ".renamed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.size));
}

void BM_MergeDiscussion(benchmark::State& state)
{
    Fixture& f = Shared();
    // Into one buffer kept from run to run, as the exporter appends every fragment to its body.
    std::string out;
    for (auto _ : state)
    {
        CRtfFontTable fonts("Tahoma", 1);
        CRtfColorTable colors;
        out.clear();
        AppendDiscussion(out, f.discussion.data(), f.discussion.size(), false, fonts, colors);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.discussion.size()));
}

// One pass over the same bytes: every backslash found with memchr.
void BM_ScanBaseline(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
    {
        std::size_t backslashes = 0;
        const char* p = f.discussion.data();
        const char* const end = p + f.discussion.size();
        while ((p = static_cast<const char*>(std::memchr(p, '\\', static_cast<std::size_t>(end - p)))) !=
               nullptr)
        {
            ++backslashes;
            ++p;
        }
        benchmark::DoNotOptimize(backslashes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.discussion.size()));
}
} // namespace

BENCHMARK(BM_WriteBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_WriteSyncedBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_ExportMeeting)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_ScanBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_MergeDiscussion)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
} // namespace quorvane

BENCHMARK_MAIN();
