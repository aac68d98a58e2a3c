#include "AllocationMeter.h"
#include "ClockOverride.h"
#include "FileBytes.h"
#include "PipeBuffer.h"
#include "model/CMeeting.h"
#include "model/CMinutesArchive.h"

#include <gtest/gtest.h>

#include <istream>
#include <memory>
#include <sstream>
#include <utility>

namespace quorvane
{
namespace
{
// The reader's block, taken whatever the input, beside memory that grows with the input.
constexpr std::size_t FIXED_MEMORY = 2 * 1024 * 1024;
constexpr std::size_t MEMORY_PER_INPUT_BYTE = 64;
constexpr std::uint64_t MEGABYTE = 1024 * 1024;

struct Loaded
{
    Result result;
    std::size_t peak;    // most memory held at once while loading
    std::uint64_t taken; // bytes taken from the pipe
};

// Loads head, zeros and tail from a pipe, or from a file when zeros is 0, with at most budget bytes of
// memory to take.
Loaded Load(const std::string& head, std::uint64_t zeros, const std::string& tail, bool piped,
            std::size_t budget = SIZE_MAX)
{
    PipeBuffer pipe(head, zeros, tail);
    std::istringstream file(piped ? std::string() : head + std::string(zeros, '\0') + tail);
    std::istream in(piped ? static_cast<std::streambuf*>(&pipe) : file.rdbuf());
    CMeeting meeting;
    const AllocationMeter meter(budget);
    CMinutesArchive archive(in);
    Result result = meeting.Load(archive);
    return {std::move(result), meter.Peak(), pipe.Delivered()};
}

// A version-3 meeting up to its agenda count, with no attendees.
FileBytes Head()
{
    return FileBytes()
        .Text(u"Pellimore")
        .Long(3)
        .Text(u"")
        .Date(2026, 12, 2, 15)
        .Word(9)
        .Word(0)
        .Word(10)
        .Word(0)
        .Text(u"")
        .Long(0);
}

// One agenda item whose sub-items each claim as many sub-items as the rest of the file could hold, down to
// the end of the file: every claim alone fits, together they claim the file many times over.
std::string LyingChain(std::size_t size)
{
    FileBytes bytes = Head().Long(1);
    while (bytes.Str().size() + 26 <= size)
    {
        const std::size_t rest = size - bytes.Str().size() - 22;
        bytes.RawText(u"").RawText(u"").Long(15).RawText(u"").Long(0).Long(0).Long(
            static_cast<std::int32_t>(rest / 26));
    }
    return bytes.Str() + std::string(size - bytes.Str().size(), '\0');
}

// An agenda item's fields up to its discussion length.
FileBytes ItemUpToDiscussion()
{
    return Head().Long(1).Text(u"Item").Text(u"").Long(15).Text(u"").Long(0);
}
} // namespace

class ReaderMemory : public ::testing::Test
{
protected:
    ClockOverride clock{ClockOverride::At(9, 0)};
};

// The kind of a failed load.
FailureKind KindOf(const Loaded& loaded)
{
    EXPECT_FALSE(loaded.result.Ok());
    return loaded.result.Ok() ? FailureKind::Invalid : loaded.result.GetFailure().kind;
}

// Whatever a damaged file claims, reading it takes memory in proportion to its size, from a file and from
// a pipe: counts and lengths are never taken for reservations they cannot back.
TEST_F(ReaderMemory, ClaimsOfDamagedFilesNeverReachMemory)
{
    const std::pair<const char*, std::string> cases[] = {
        {"lying counts of nested sub-items", LyingChain(320 * 1024)},
        {"huge discussion length", ItemUpToDiscussion().Long(0x7FFFFFF0).Bytes("abc").Str()},
        {"huge action count", ItemUpToDiscussion().Long(0).Long(0).Long(0x7FFFFFF0).Str()},
        {"huge attendee count",
         Head().Str().substr(0, Head().Str().size() - 4) + FileBytes().Long(0x7FFFFFF0).Str()},
    };
    for (const auto& [name, bytes] : cases)
    {
        for (const bool piped : {false, true})
        {
            SCOPED_TRACE(std::string(name) + (piped ? " from a pipe" : " from a file"));
            const Loaded loaded = Load(bytes, 0, {}, piped);
            EXPECT_EQ(KindOf(loaded), FailureKind::Corrupted);
            EXPECT_LE(loaded.peak, FIXED_MEMORY + MEMORY_PER_INPUT_BYTE * bytes.size());
        }
    }
}

// As `head -c 3G /dev/zero | quorvane-convert json /dev/stdin`: refused by its first bytes, not read whole.
TEST_F(ReaderMemory, PipeIsRefusedByItsFirstBytes)
{
    const Loaded loaded = Load({}, 3 * 1024 * MEGABYTE, {}, true, 64 * MEGABYTE);
    EXPECT_EQ(KindOf(loaded), FailureKind::Foreign);
    EXPECT_LE(loaded.taken, FIXED_MEMORY);
}

TEST_F(ReaderMemory, RunningOutOfMemoryIsACorruptedFile)
{
    // A sound meeting whose one discussion is larger than the memory there is.
    const std::uint64_t discussion = 24 * MEGABYTE;
    const std::string head = ItemUpToDiscussion().Long(static_cast<std::int32_t>(discussion)).Str();
    const std::string tail = FileBytes().Long(0).Long(0).Str();
    for (const bool piped : {false, true})
    {
        SCOPED_TRACE(piped ? "from a pipe" : "from a file");
        const Loaded starved = Load(head, discussion, tail, piped, 8 * MEGABYTE);
        EXPECT_EQ(KindOf(starved), FailureKind::Corrupted);
        EXPECT_EQ(starved.result.GetFailure().text, "The file being loaded appears to be corrupted.");
        EXPECT_TRUE(Load(head, discussion, tail, piped).result.Ok());
    }
}
} // namespace quorvane
