// Finding a name in a contacts folder of 10,000 cards with photos (one export of about 20 MB): a Find on
// the folder's index beside a look-up of the same name in an in-memory map of the same cards, and the first
// Find (which builds the index) beside reading the folder's files once.
#include "contacts/CContactFilter.h"
#include "contacts/CVCardIndex.h"
#include "contacts/CVCardReader.h"
#include "messaging/Utf8Text.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace quorvane
{
namespace
{
// BM_ReadFolderBaseline checks its total against this number. It must stay above 4242, or no card
// would carry NAME and the look-ups would abort.
constexpr int CARDS = 10000;
const char* const NAME = "Person 4242";
// Card 4242 is written as N:4242;Person and FN:Person 4242, so only the FullName condition can
// match it. The lower-case spelling needs a comparison that ignores case, as the map gets by
// folding its keys.
const char* const FILTER =
    "[LastName] = \"person 4242\" or [FirstName] = \"person 4242\" or [FullName] = \"person 4242\"";

struct Fixture
{
    Fixture()
        : folder(std::filesystem::temp_directory_path() / ("bench_contacts_" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(folder);
        std::ofstream out(folder / "all.vcf", std::ios::binary);
        // A vCard line continues after a line break and a space, so 28 of these and the closing
        // AA== form one photo value: 28 * 74 + 4 = 2076 base64 characters, a multiple of four as
        // base64 requires.
        const std::string photoLine = std::string(74, 'Q') + "\r\n ";
        for (int i = 0; i < CARDS; ++i)
        {
            out << "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Person " << i << "\r\nN:" << i << ";Person\r\nEMAIL:p"
                << i << "@example.org\r\nTEL;TYPE=WORK:555 " << i << "\r\nPHOTO;ENCODING=b;TYPE=JPEG:";
            for (int line = 0; line < 28; ++line)
                out << photoLine;
            out << "AA==\r\nEND:VCARD\r\n";
        }
        // Closing writes out what the stream still buffers; without it ReadFile could miss the
        // last cards.
        out.close();
        auto read = CVCardReader::ReadFile((folder / "all.vcf").string());
        for (const ContactCard& card : read.Value())
            byName.emplace(quorvane::FoldCase(card.Get("FullName")), card);
        // Done outside the timed loops, so BM_FindInIndex starts with an index that is already
        // filled.
        index.Refresh();
    }
    ~Fixture()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
    std::multimap<std::string, ContactCard> byName;
    // Must stay below folder, which its initializer reads.
    CVCardIndex index{folder.string()};
};

// The fixture is built on the first call, which each benchmark makes before its loop, so the
// set-up is not timed.
Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

// What the contacts folder's Find does: read the filter, bring the index up to date, copy the matches.
std::vector<ContactCard> Find(CVCardIndex& index)
{
    const auto filter = CContactFilter::Parse(FILTER);
    index.Refresh();
    std::vector<ContactCard> found;
    // The filter yields positions in Cards(), so they are used before another Refresh can change
    // the cards.
    for (const std::size_t at : filter.Value().Find(index))
        found.push_back(index.Cards()[at]);
    return found;
}

void BM_MapLookupBaseline(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
    {
        std::vector<ContactCard> found;
        // Folding the name is timed too, as parsing the filter is in Find.
        const auto [first, last] = f.byName.equal_range(quorvane::FoldCase(NAME));
        for (auto at = first; at != last; ++at)
            found.push_back(at->second);
        if (found.size() != 1)
            std::abort();
        benchmark::DoNotOptimize(found);
    }
}

void BM_FindInIndex(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
    {
        std::vector<ContactCard> found = Find(f.index);
        if (found.size() != 1)
            std::abort();
        benchmark::DoNotOptimize(found);
    }
}

void BM_ReadFolderBaseline(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
    {
        std::vector<ContactCard> cards;
        for (const std::string& path : CVCardReader::FolderFiles(f.folder.string()))
        {
            auto read = CVCardReader::ReadFile(path);
            std::ranges::move(std::move(read).Value(), std::back_inserter(cards));
        }
        // The folder holds only all.vcf, so its cards are the whole count.
        if (cards.size() != CARDS)
            std::abort();
        benchmark::DoNotOptimize(cards);
    }
}

void BM_FirstFind(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state)
    {
        // A new index each round makes the Refresh inside Find start from nothing; reusing f.index
        // would measure a later Find.
        CVCardIndex index(f.folder.string());
        if (Find(index).size() != 1)
            std::abort();
    }
}
} // namespace

// Wall-clock time is used because the processor time alone would leave out waiting for files.
BENCHMARK(BM_MapLookupBaseline)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_FindInIndex)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_ReadFolderBaseline)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_FirstFind)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
} // namespace quorvane

BENCHMARK_MAIN();
