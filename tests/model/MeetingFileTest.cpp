/*
 * Pins the meeting file format byte by byte and checks how damaged, old and very large inputs are
 * read. Expected bytes are assembled by hand with FileBytes and compared with what CMeeting writes
 * through CMinutesArchive, or are fed to the reader and checked through the meeting's getters. The
 * same small meeting is held in two forms, as objects and as bytes, and several tests start from
 * one of them. Tests that depend on the time run under a fixture that fixes the clock, while the
 * pure string tests need no clock and form a suite of their own.
 */
#include "ClockOverride.h"
#include "FailingStreamBuffer.h"
#include "FileBytes.h"
#include "MeetingBytes.h"
#include "model/ArchiveError.h"
#include "model/CMeeting.h"
#include "model/CMinutesArchive.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace quorvane
{
namespace
{
// A 16-bit count of 10 (nine letters and the NUL), ten UTF-16 units and a 32-bit version: 2 + 20 +
// 4 = 26 bytes, low byte first. The explicit length is needed because the text contains NULs. The
// literal is split before each "e" that follows \x00, since "e" would otherwise be read as another
// hex digit.
const std::string HEADER_BYTES("\x0a\x00P\x00"
                               "e\x00l\x00l\x00i\x00m\x00o\x00r\x00"
                               "e\x00\x00\x00\x03\x00\x00\x00",
                               26);

std::string StringBytes(const std::string& text)
{
    // The inner block destroys the archive before the stream's text is taken, so the result cannot
    // miss bytes that the archive passes on only at its end.
    std::ostringstream out;
    {
        CMinutesArchive archive(out);
        archive.WriteString(text);
    }
    return out.str();
}

std::string ReadStringFrom(const std::string& bytes)
{
    std::istringstream in(bytes);
    CMinutesArchive archive(in);
    return archive.ReadString();
}

// Returns an empty string when the file cannot be opened, so a missing fixture shows up as a
// failed comparison.
std::string ReadFile(const std::string& path)
{
    // Binary mode matters on Windows, where text mode would change line ends inside the data.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The small meeting of the version-3 fixture: one attendee, one agenda item with one sub-item and one
// completed action.
std::unique_ptr<CMeeting> SmallMeeting()
{
    // The children get raw pointers to their parent, so the meeting lives on the heap: returning
    // the unique_ptr moves ownership but leaves the address the items refer to unchanged.
    auto meeting = std::make_unique<CMeeting>();
    meeting->SetTitle("Q");
    meeting->SetStart(ClockOverride::At(9, 30));
    meeting->SetEnd(ClockOverride::At(10, 0));
    meeting->SetLocation("Room");
    meeting->SetAttendees({{"Ann", "a@x", 1}});
    CAgendaItem& item = meeting->AppendAgendaItem(std::make_unique<CAgendaItem>(meeting.get()));
    item.SetTitle("Budget");
    item.SetPageBreakBefore(true);
    item.SetDiscussion("{\\rtf1 }");
    item.AppendSubItem(std::make_unique<CAgendaItem>(&item)).SetTitle("Café");
    CActionItem& action = item.AppendActionItem(std::make_unique<CActionItem>(&item));
    action.SetTitle("Send");
    action.SetAssignee("Bo");
    // The time of day is set on purpose although the file has no place for it; the expected bytes
    // hold only the date.
    action.SetDue(ClockOverride::At(16, 45, 12));
    action.SetCompleted(true);
    return meeting;
}

std::string SmallMeetingBytes()
{
    // The order is attendee count and attendees, then agenda count and items. An item's sub-items
    // come before its action count, so the sub-item sits in the middle of its parent's record. The
    // four zeros that end the sub-item are its page-break flag, discussion length, sub-item count
    // and action count. In the action, the zero is an empty discussion and the last 1 is the
    // completed flag.
    return FileBytes::SmallMeetingHead()
        .Long(1)
        .Text(u"Ann")
        .Text(u"a@x")
        .Long(1)
        .Long(1)
        // agenda item
        .Text(u"Budget")
        .Text(u"")
        .Long(15)
        .Text(u"")
        .Long(1)
        .Discussion("{\\rtf1 }")
        .Long(1)
        // its sub-item
        .Text(u"Caf\u00e9")
        .Text(u"")
        .Long(15)
        .Text(u"")
        .Long(0)
        .Long(0)
        .Long(0)
        .Long(0)
        // its action
        .Long(1)
        .Text(u"Send")
        .Text(u"Bo")
        .Date(2026, 12, 2, 15)
        .Long(0)
        .Long(1)
        .Str();
}
} // namespace

// GoogleTest builds a new fixture object for each test, so each one starts with the same clock
// setting and no state carries over.
class MeetingFile : public ::testing::Test
{
protected:
    // Must exist before a test body creates a meeting, because a fresh meeting takes its default
    // times from the clock.
    ClockOverride clock{ClockOverride::At(9, 10, 17, 250)};
};

// At 9:10:17.250 a new meeting is expected to run from 9:30 to 10:00, which gives the four words
// 9, 30, 10 and 0. Seconds have no place in the record.
TEST_F(MeetingFile, FreshMeetingIsWrittenByteForByte)
{
    CMeeting meeting;
    const std::string expected = FileBytes()
                                     .Text(u"Pellimore")
                                     .Long(3)
                                     .Text(u"")
                                     .Date(2026, 12, 2, 15)
                                     .Word(9)
                                     .Word(30)
                                     .Word(10)
                                     .Word(0)
                                     .Text(u"")
                                     .Long(0)
                                     .Long(0)
                                     .Str();
    const std::string saved = MeetingBytes::Save(meeting);
    EXPECT_EQ(saved, expected);
    // Compares with the bytes spelled out by hand, so a mistake shared by FileBytes and the writer
    // would still be noticed here.
    EXPECT_EQ(saved.substr(0, 26), HEADER_BYTES);
}

TEST_F(MeetingFile, SmallVersion3FileMatchesTheFixture)
{
    const std::string expected = SmallMeetingBytes();
    EXPECT_EQ(MeetingBytes::Save(*SmallMeeting()), expected);
    EXPECT_EQ(ReadFile(QUORVANE_TEST_DATA "/model/small-v3.met"), expected);
}

TEST(MeetingFileStrings, AreWrittenAsCountedUtf16)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::u16string units; // what the file holds, without the NUL
    };
    // Malformed UTF-8 becomes U+FFFD, and the number of replacements is part of the rule. A valid
    // start that is cut short counts once: E2 82 gives one. Bytes that cannot begin or continue a
    // sequence count singly: C0 AF gives two, and ED A0 80 gives three because A0 may not follow
    // ED.
    const Case cases[] = {
        {"empty", "", u""},
        {"ascii", "Ann", u"Ann"},
        {"latin", "Caf\xc3\xa9", u"Caf\u00e9"},
        {"astral", "\xf0\x9f\x98\x80", u"\U0001F600"},
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"invalid lead", "\xff", u"\uFFFD"},
        {"cut sequence", "a\xe2\x82", u"a\uFFFD"},
        {"overlong", "\xc0\xaf", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StringBytes(c.text), FileBytes().Text(c.units).Str());
    }
    // An empty string still takes four bytes: the count 1, which includes the NUL, and the NUL
    // itself.
    EXPECT_EQ(StringBytes(""), std::string("\x01\x00\x00\x00", 4));
}

TEST(MeetingFileStrings, AreReadUpToTheFirstNul)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::string text;
    };
    // RawText adds no NUL, so these cases show that the count alone also ends a string and that a
    // count of 0 is accepted. The early NUL needs the explicit length 5, or the literal would stop
    // at "ab". A surrogate without its partner is read as U+FFFD, which is EF BF BD in UTF-8.
    const Case cases[] = {
        {"count 0", FileBytes().RawText(u"").Str(), ""},
        {"no NUL", FileBytes().RawText(u"abc").Str(), "abc"},
        {"early NUL", FileBytes().RawText(std::u16string(u"ab\0cd", 5)).Str(), "ab"},
        {"surrogate pair", FileBytes().Text(u"\U0001F600").Str(), "\xf0\x9f\x98\x80"},
        {"lone high surrogate", FileBytes().Text(u"a\xD83D").Str(), "a\xef\xbf\xbd"},
        {"lone low surrogate", FileBytes().Text(u"\xDE00z").Str(), "\xef\xbf\xbdz"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadStringFrom(c.bytes), c.text);
    }
}

TEST(MeetingFileStrings, LongTextsAreCutAtACharacterBoundary)
{
    // The 16-bit count can be at most 65,535 and includes the NUL, so 65,534 units of text remain;
    // the other 4,466 letters are dropped without an error.
    const std::string ascii(70000, 'a');
    const std::string written = StringBytes(ascii);
    EXPECT_EQ(written.substr(0, 2), "\xff\xff"); // 65,534 units and the NUL
    EXPECT_EQ(ReadStringFrom(written), std::string(65534, 'a'));

    // The 65,534th unit would be the first half of a pair: the whole character goes.
    const std::string astral = std::string(65533, 'b') + "\xf0\x9f\x98\x80";
    // 65,533 letters and a pair make 65,535 units, one too many. Dropping the whole pair leaves
    // 65,533 units and the NUL, a count of 65,534, or FE FF in file order.
    const std::string cut = StringBytes(astral);
    EXPECT_EQ(cut.substr(0, 2), "\xfe\xff");
    EXPECT_EQ(ReadStringFrom(cut), std::string(65533, 'b'));

    // Exactly at the limit nothing is lost.
    const std::string fits = std::string(65532, 'c') + "\xf0\x9f\x98\x80";
    EXPECT_EQ(ReadStringFrom(StringBytes(fits)), fits);
}

TEST_F(MeetingFile, RoundTripKeepsEverythingThatIsStored)
{
    const std::unique_ptr<CMeeting> original = SmallMeeting();
    DateTime start = original->GetStart();
    // Seconds and milliseconds are set to nonzero values so that the check after loading proves
    // they are dropped and not merely zero from the start.
    start.second = 42;
    start.millisecond = 7;
    original->SetStart(start);
    CAgendaItem& item = *original->GetAgendaItems()[0];
    item.SetSpeaker("Ann");
    item.SetReserved(-3);
    item.SetDescription("Figures \xe2\x82\xac");
    // The discussion is raw bytes, not text: the leading NUL, the 01 and the FF, which is invalid
    // in UTF-8, must all come back unchanged. The length 8 keeps the constructor from stopping at
    // the first byte.
    item.SetDiscussion(std::string("\0\x01\xff{\\pwi", 8));
    // The expanded state is not stored, so the loaded item is expected to be expanded again.
    item.SetExpanded(false);
    original->SetAttendees({{"Ann", "a@x", 1}, {"Bo", "", 0}});

    CMeeting loaded;
    ASSERT_TRUE(MeetingBytes::Load(loaded, MeetingBytes::Save(*original)).Ok());
    EXPECT_EQ(loaded.GetTitle(), "Q");
    EXPECT_EQ(loaded.GetStart(), ClockOverride::At(9, 30)); // seconds and milliseconds come back 0
    EXPECT_EQ(loaded.GetEnd().hour, 10);
    EXPECT_EQ(loaded.GetEnd().minute, 0);
    EXPECT_EQ(loaded.GetLocation(), "Room");
    EXPECT_EQ(loaded.GetAttendees(), (std::vector<Attendee>{{"Ann", "a@x", 1}, {"Bo", "", 0}}));
    ASSERT_EQ(loaded.GetAgendaItems().size(), 1u);
    const CAgendaItem& back = *loaded.GetAgendaItems()[0];
    // Parent links are not in the file; loading has to set them to the new objects at every level,
    // as the checks for the sub-item and the action below also require.
    EXPECT_EQ(back.GetParent(), &loaded);
    EXPECT_EQ(back.GetSpeaker(), "Ann");
    EXPECT_EQ(back.GetReserved(), -3);
    EXPECT_EQ(back.GetDescription(), item.GetDescription());
    EXPECT_EQ(back.GetDiscussion(), item.GetDiscussion());
    EXPECT_TRUE(back.HasPageBreakBefore());
    EXPECT_TRUE(back.IsExpanded());
    ASSERT_EQ(back.GetSubItems().size(), 1u);
    EXPECT_EQ(back.GetSubItems()[0]->GetTitle(), "Café");
    EXPECT_EQ(back.GetSubItems()[0]->GetParent(), &back);
    ASSERT_EQ(back.GetActionItems().size(), 1u);
    const CActionItem& action = *back.GetActionItems()[0];
    EXPECT_EQ(action.GetParent(), &back);
    EXPECT_EQ(action.GetDue(), ClockOverride::At(0, 0)); // the time of day is not stored
    EXPECT_TRUE(action.IsCompleted());
    EXPECT_EQ(action.GetAssignee(), "Bo");
    // After loading, the first agenda item is current and no action is, even though the item has
    // one.
    EXPECT_EQ(loaded.GetCurrentAgenda(), &back);
    EXPECT_EQ(loaded.GetCurrentAction(), nullptr);
}

// Loading into a used meeting must clear the old lists and also the current item and action, which
// would otherwise refer to content that is gone.
TEST_F(MeetingFile, LoadReplacesThePreviousContent)
{
    CMeeting meeting;
    meeting.AddActionItem();
    meeting.SetAttendees({{"X", "Y", 1}});
    CMeeting empty;
    std::istringstream in(MeetingBytes::Save(empty));
    CMinutesArchive archive(in);
    ASSERT_TRUE(meeting.Load(archive).Ok());
    EXPECT_TRUE(meeting.GetAgendaItems().empty());
    EXPECT_TRUE(meeting.GetAttendees().empty());
    EXPECT_EQ(meeting.GetCurrentAgenda(), nullptr);
    EXPECT_EQ(meeting.GetCurrentAction(), nullptr);
}

namespace
{
// The parts every old version shares: title, start with its seconds, location.
FileBytes OldHead(const std::u16string& header, int version)
{
    FileBytes bytes;
    bytes.Text(header);
    // Version 0 has no version number after its header text, so the title follows at once.
    if (version > 0)
        bytes.Long(version);
    // The three words are hour, minute and second of the start. Old files hold no end time, unlike
    // version 3, which stores hour and minute for both start and end.
    bytes.Text(u"Old").Date(2001, 2, 4, 8).Word(14).Word(5).Word(33).Text(u"Hall");
    return bytes;
}

// A version 0-2 sub-item: title, discussion, actions only.
void ReducedSubItem(FileBytes& bytes)
{
    bytes.Text(u"Sub").Discussion("sd").Long(1);
    // Title, assignee, date, an empty discussion and the completed flag, the same order as in
    // version 3.
    bytes.Text(u"Act").Text(u"Cy").Date(2001, 3, 1, 1).Discussion("").Long(1);
}
} // namespace

TEST_F(MeetingFile, ReadsVersion0)
{
    FileBytes bytes = OldHead(u"Pellimore v1.0", 0);
    // Version 0 attendees are pairs of texts without the number that later versions add; it is
    // read as 0.
    bytes.Long(2).Text(u"Ann").Text(u"a").Text(u"Bo").Text(u"b");
    bytes.Long(1).Text(u"Item").Text(u"Sp").Long(20).Text(u"Desc").Discussion("d").Long(1);
    ReducedSubItem(bytes);
    // The action count of the agenda item itself, which comes after its sub-items.
    bytes.Long(0);

    CMeeting meeting;
    // The archive is created here and not through MeetingBytes, because its version is checked
    // after the load.
    std::istringstream in(bytes.Str());
    CMinutesArchive archive(in);
    ASSERT_TRUE(meeting.Load(archive).Ok());
    EXPECT_EQ(archive.GetVersion(), 0);
    EXPECT_EQ(meeting.GetAttendees(), (std::vector<Attendee>{{"Ann", "a", 0}, {"Bo", "b", 0}}));
    EXPECT_EQ(meeting.GetStart().second, 33);
    EXPECT_EQ(meeting.GetEnd().hour, 14);
    EXPECT_EQ(meeting.GetEnd().minute, 5);
    EXPECT_EQ(meeting.GetLocation(), "Hall");
    ASSERT_EQ(meeting.GetAgendaItems().size(), 1u);
    const CAgendaItem& item = *meeting.GetAgendaItems()[0];
    EXPECT_FALSE(item.HasPageBreakBefore());
    EXPECT_EQ(item.GetReserved(), 20);
    EXPECT_EQ(item.GetDiscussion(), "d");
    ASSERT_EQ(item.GetSubItems().size(), 1u);
    EXPECT_EQ(item.GetSubItems()[0]->GetTitle(), "Sub");
}

// Version 1 adds the version number and the attendee's number, and version 2 adds the page-break
// flag before the discussion. What a reduced sub-item lacks gets defaults, such as 15 for the
// reserved value and an empty speaker. The end is set to the start's hour and minute.
TEST_F(MeetingFile, ReadsVersion1And2)
{
    for (int version : {1, 2})
    {
        SCOPED_TRACE(version);
        FileBytes bytes = OldHead(u"Pellimore", version);
        bytes.Long(1).Text(u"Ann").Text(u"a").Long(1);
        bytes.Long(1).Text(u"Item").Text(u"Sp").Long(20).Text(u"Desc");
        if (version >= 2)
            bytes.Long(1);
        bytes.Discussion("d").Long(1);
        ReducedSubItem(bytes);
        bytes.Long(0);

        CMeeting meeting;
        ASSERT_TRUE(MeetingBytes::Load(meeting, bytes.Str()).Ok());
        EXPECT_EQ(meeting.GetAttendees(), (std::vector<Attendee>{{"Ann", "a", 1}}));
        EXPECT_EQ(meeting.GetEnd().hour, 14);
        EXPECT_EQ(meeting.GetEnd().minute, 5);
        const CAgendaItem& item = *meeting.GetAgendaItems().at(0);
        EXPECT_EQ(item.HasPageBreakBefore(), version >= 2);
        const CAgendaItem& sub = *item.GetSubItems().at(0);
        EXPECT_EQ(sub.GetTitle(), "Sub");
        EXPECT_EQ(sub.GetSpeaker(), "");
        EXPECT_EQ(sub.GetReserved(), 15);
        EXPECT_EQ(sub.GetDiscussion(), "sd");
        EXPECT_TRUE(sub.GetSubItems().empty());
        ASSERT_EQ(sub.GetActionItems().size(), 1u);
        EXPECT_EQ(sub.GetActionItems()[0]->GetAssignee(), "Cy");
        EXPECT_EQ(sub.GetActionItems()[0]->GetParent(), &sub);
        EXPECT_TRUE(sub.GetActionItems()[0]->IsCompleted());
    }
}

TEST_F(MeetingFile, VersionsAboveThreeReadAsThree)
{
    std::string bytes = SmallMeetingBytes();
    // Offset 22 is the low byte of the version: 2 bytes of count and 20 bytes of header text come
    // before it. The rest keeps the version 3 layout, which a reader that treats 7 as 3 must still
    // load in full.
    bytes[22] = 7;
    CMeeting meeting;
    std::istringstream in(bytes);
    CMinutesArchive archive(in);
    ASSERT_TRUE(meeting.Load(archive).Ok());
    EXPECT_EQ(archive.GetVersion(), 3);
    EXPECT_EQ(meeting.GetAgendaItems().at(0)->GetSubItems().at(0)->GetTitle(), "Café");
}

// The input ends right after the second count, so the load can succeed only if -5 and -1 are taken
// as empty lists and not as large unsigned numbers.
TEST_F(MeetingFile, NegativeCountsReadAsNone)
{
    const std::string bytes = FileBytes()
                                  .Text(u"Pellimore")
                                  .Long(3)
                                  .Text(u"T")
                                  .Date(2026, 1, 4, 1)
                                  .Word(1)
                                  .Word(2)
                                  .Word(3)
                                  .Word(4)
                                  .Text(u"")
                                  .Long(-5)
                                  .Long(-1)
                                  .Str();
    CMeeting meeting;
    EXPECT_TRUE(MeetingBytes::Load(meeting, bytes).Ok());
    EXPECT_TRUE(meeting.GetAttendees().empty());
    EXPECT_TRUE(meeting.GetAgendaItems().empty());
}

TEST_F(MeetingFile, AWriteFailureReachesTheCaller)
{
    std::stringbuf target;
    FailingStreamBuffer buffer(target, 100);
    // A standard output stream by default only sets its state bits when its buffer fails. The
    // exception therefore has to come from the archive, and Save must let it through; loading, in
    // contrast, reports through a Result.
    std::ostream out(&buffer);
    CMinutesArchive archive(out);
    EXPECT_THROW(SmallMeeting()->Save(archive), ArchiveError);
}

TEST_F(MeetingFile, LargeDiscussionsPassTheBlockBuffer)
{
    // Larger than the archive's blocks, from a seekable stream and from one that cannot seek.
    const std::unique_ptr<CMeeting> original = SmallMeeting();
    std::string big(2500000, '\0');
    // As 7 is odd, the pattern runs through all 256 byte values before it repeats, so a block that
    // is lost, doubled or shifted by anything but a multiple of 256 changes the content.
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    original->GetAgendaItems()[0]->SetDiscussion(big);
    // Starting at 1000 shifts the pattern by 232 bytes (1000 - 3 * 256) and changes the length, so
    // the two discussions cannot be mistaken for each other.
    original->GetAgendaItems()[0]->GetActionItems()[0]->SetDiscussion(big.substr(1000));
    const std::string bytes = MeetingBytes::Save(*original);

    CMeeting seekable;
    ASSERT_TRUE(MeetingBytes::Load(seekable, bytes).Ok());
    EXPECT_EQ(seekable.GetAgendaItems()[0]->GetDiscussion(), big);
    EXPECT_EQ(seekable.GetAgendaItems()[0]->GetActionItems()[0]->GetDiscussion(), big.substr(1000));

    // PipeBuffer hands out at most 64 KiB at a time, so each large discussion is put together from
    // many refills, without any seeking.
    CMeeting piped;
    ASSERT_TRUE(MeetingBytes::Load(piped, bytes, true).Ok());
    EXPECT_EQ(piped.GetAgendaItems()[0]->GetDiscussion(), big);
}
} // namespace quorvane
