/*
 * Feeds damaged bytes to the meeting loader and checks which of two failures comes back and what
 * state the meeting is left in. Bytes that do not start as a meeting file must give FOREIGN and
 * leave the meeting as it was; bytes that start right but break off or claim too much must give
 * CORRUPTED and leave an empty meeting. Inputs are either cut from a real file or spelled out with
 * FileBytes, and they are loaded both from a file and through a pipe.
 */
#include "ClockOverride.h"
#include "FileBytes.h"
#include "MeetingBytes.h"
#include "model/CMeeting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace quorvane
{
namespace
{
const Failure FOREIGN{FailureKind::Foreign, "The file being loaded is not a Pellimore File.",
                      "Operation Aborted", MessageIcon::Warning, ""};
const Failure CORRUPTED{FailureKind::Corrupted, "The file being loaded appears to be corrupted.",
                        "Operation Aborted", MessageIcon::Warning, ""};

// A missing test file would give an empty string here; the size check in
// EveryTruncationIsCorrupted catches that before its loop could pass without a single round.
std::string SmallFile()
{
    std::ifstream in(QUORVANE_TEST_DATA "/model/small-v3.met", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A meeting with content, so a reset or an untouched meeting is told apart.
void Fill(CMeeting& meeting)
{
    meeting.SetTitle("Before");
    meeting.SetLocation("There");
    meeting.SetAttendees({{"Ann", "a", 1}});
    meeting.AddActionItem();
}

// The small file up to its attendee count, with no attendees.
FileBytes HeadUpToAgendaCount()
{
    return FileBytes::SmallMeetingHead().Long(0);
}
} // namespace

// Holds the clock still, so the times of a reset meeting can be compared exactly.
class DamagedFile : public ::testing::Test
{
protected:
    // From a file and from a pipe, whose end is found only when it comes.
    void ExpectCorrupted(const std::string& bytes)
    {
        for (const bool piped : {false, true})
        {
            SCOPED_TRACE(piped ? "from a pipe" : "from a file");
            ExpectCorrupted(bytes, piped);
        }
    }

    // Loads into a filled meeting, so that the empty fields afterwards prove a reset. The ASSERT
    // leaves only this function; the caller goes on with its next input.
    void ExpectCorrupted(const std::string& bytes, bool piped)
    {
        CMeeting meeting;
        Fill(meeting);
        const Result loaded = MeetingBytes::Load(meeting, bytes, piped);
        ASSERT_FALSE(loaded.Ok());
        EXPECT_EQ(loaded.GetFailure(), CORRUPTED);
        // An empty meeting dated now, not rounded.
        EXPECT_EQ(meeting.GetStart(), now);
        EXPECT_EQ(meeting.GetEnd(), now);
        EXPECT_EQ(meeting.GetTitle(), "");
        EXPECT_EQ(meeting.GetLocation(), "");
        EXPECT_TRUE(meeting.GetAgendaItems().empty());
        EXPECT_TRUE(meeting.GetAttendees().empty());
        EXPECT_EQ(meeting.GetCurrentAgenda(), nullptr);
        EXPECT_EQ(meeting.GetCurrentAction(), nullptr);
    }

    // Declared ahead of clock, which is initialized from it. The odd time of 11:47:05.321 would
    // show any rounding to a half hour.
    const DateTime now = ClockOverride::At(11, 47, 5, 321);
    ClockOverride clock{now};
};

TEST_F(DamagedFile, ForeignFilesLeaveTheMeetingUntouched)
{
    // The first two bytes are read as a count, low byte first: "Th" gives 0x6854, or 26708 units,
    // far more than the text has. The last case has the right count of 10 for "Pellimore" with its
    // NUL, but breaks off in the middle of the second unit.
    const std::string cases[] = {
        "This is a plain text file.\n",                    // its first String runs past the end
        FileBytes().Text(u"Hello").Long(3).Str(),          // a well-formed String that is not the header
        FileBytes().Text(u"Pellimore v2.0").Long(3).Str(), // close, but not the version-0 header
        std::string("\x0a\x00P\x00x", 5),                  // cut short, and not a header's start
    };
    for (const std::string& bytes : cases)
    {
        for (const bool piped : {false, true})
        {
            SCOPED_TRACE(bytes + (piped ? " from a pipe" : " from a file"));
            CMeeting meeting;
            Fill(meeting);
            // Kept to compare the pointer itself: the same item must still be current, not an
            // equal one built anew.
            CAgendaItem* current = meeting.GetCurrentAgenda();
            const Result loaded = MeetingBytes::Load(meeting, bytes, piped);
            ASSERT_FALSE(loaded.Ok());
            EXPECT_EQ(loaded.GetFailure(), FOREIGN);
            EXPECT_EQ(meeting.GetTitle(), "Before");
            EXPECT_EQ(meeting.GetAttendees().size(), 1u);
            EXPECT_EQ(meeting.GetAgendaItems().size(), 1u);
            EXPECT_EQ(meeting.GetCurrentAgenda(), current);
        }
    }
}

TEST_F(DamagedFile, EveryTruncationIsCorrupted)
{
    const std::string whole = SmallFile();
    ASSERT_GT(whole.size(), 100u);
    // Starts at 0 and stops one byte short of the whole file, so every proper prefix is tried,
    // including cuts inside a number or a string.
    for (std::size_t size = 0; size < whole.size(); ++size)
    {
        SCOPED_TRACE(size);
        ExpectCorrupted(whole.substr(0, size));
    }
}

TEST_F(DamagedFile, LengthsAndCountsBeyondTheEndAreCorrupted)
{
    // One agenda item up to the point where its discussion length follows. Each case copies this
    // start, so appending to the copy leaves it unchanged for the next.
    const FileBytes agendaStart =
        FileBytes(HeadUpToAgendaCount()).Long(1).Text(u"Item").Text(u"").Long(15).Text(u"").Long(0);
    // Each claim exceeds what follows: a length of 5 with 4 bytes, or 500 units with a single one.
    // The huge counts, such as 0x7FFFFFFF, must end as CORRUPTED too and not as a failed
    // allocation.
    const std::pair<const char*, std::string> cases[] = {
        {"huge discussion", FileBytes(agendaStart).Long(0x7FFFFFFF).Str()},
        {"negative discussion", FileBytes(agendaStart).Long(-1).Bytes("abcd").Str()},
        {"discussion one byte short", FileBytes(agendaStart).Long(5).Bytes("abcd").Str()},
        {"huge sub-item count", FileBytes(agendaStart).Discussion("").Long(0x7FFFFFFF).Str()},
        {"huge action count", FileBytes(agendaStart).Discussion("").Long(0).Long(0x40000000).Str()},
        {"huge agenda count", FileBytes(HeadUpToAgendaCount()).Long(0x7FFFFFF0).Str()},
        {"huge attendee count", FileBytes()
                                    .Text(u"Pellimore")
                                    .Long(3)
                                    .Text(u"")
                                    .Date(1, 1, 1, 1)
                                    .Word(0)
                                    .Word(0)
                                    .Word(0)
                                    .Word(0)
                                    .Text(u"")
                                    .Long(0x7FFFFFFF)
                                    .Str()},
        {"string count past the end", FileBytes().Text(u"Pellimore").Long(3).Word(500).Word('a').Str()},
    };
    for (const auto& [name, bytes] : cases)
    {
        SCOPED_TRACE(name);
        ExpectCorrupted(bytes);
    }
}

// No bytes at all count as a file cut short, not as a foreign one, so the meeting is reset here as
// well.
TEST_F(DamagedFile, EmptyFileIsCorrupted)
{
    ExpectCorrupted("");
}
} // namespace quorvane
