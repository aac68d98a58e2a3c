#include "ClockOverride.h"
#include "FailingStreamBuffer.h"
#include "FileBytes.h"
#include "MeetingBytes.h"
#include "MessageRecorder.h"
#include "model/ArchiveError.h"
#include "model/CMeeting.h"
#include "model/CMinutesArchive.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace
{
const std::string HEADER_BYTES("\x0a\x00P\x00"
                               "e\x00l\x00l\x00i\x00m\x00o\x00r\x00"
                               "e\x00\x00\x00\x03\x00\x00\x00",
                               26);

std::string StringBytes(const std::string& text)
{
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

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The small meeting of the version-3 fixture: one attendee, one agenda item with one sub-item and one
// completed action.
std::unique_ptr<CMeeting> SmallMeeting()
{
    auto meeting = std::make_unique<CMeeting>();
    meeting->m_title = "Q";
    meeting->m_start = ClockOverride::At(9, 30);
    meeting->m_end = ClockOverride::At(10, 0);
    meeting->m_location = "Room";
    meeting->m_attendeeNames = {"Ann"};
    meeting->m_attendeeContacts = {"a@x"};
    meeting->m_attendeePresent = {1};
    auto& item = meeting->m_agendaItems.emplace_back(std::make_unique<CAgendaItem>(meeting.get()));
    item->m_title = "Budget";
    item->m_pageBreakBefore = true;
    item->m_discussion = "{\\rtf1 }";
    auto& sub = item->m_subItems.emplace_back(std::make_unique<CAgendaItem>(item.get()));
    sub->m_title = "Café";
    auto& action = item->m_actionItems.emplace_back(std::make_unique<CActionItem>(item.get()));
    action->m_title = "Send";
    action->m_assignee = "Bo";
    action->m_due = ClockOverride::At(16, 45, 12);
    action->m_completed = true;
    return meeting;
}

std::string SmallMeetingBytes()
{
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

class MeetingFile : public ::testing::Test
{
protected:
    ClockOverride clock{ClockOverride::At(9, 10, 17, 250)};
    MessageRecorder messages;
};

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
    const std::string ascii(70000, 'a');
    const std::string written = StringBytes(ascii);
    EXPECT_EQ(written.substr(0, 2), "\xff\xff"); // 65,534 units and the NUL
    EXPECT_EQ(ReadStringFrom(written), std::string(65534, 'a'));

    // The 65,534th unit would be the first half of a pair: the whole character goes.
    const std::string astral = std::string(65533, 'b') + "\xf0\x9f\x98\x80";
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
    original->m_start.second = 42;
    original->m_start.millisecond = 7;
    CAgendaItem& item = *original->m_agendaItems[0];
    item.m_speaker = "Ann";
    item.m_reserved = -3;
    item.m_description = "Figures \xe2\x82\xac";
    item.m_discussion = std::string("\0\x01\xff{\\pwi", 8);
    item.m_expanded = false;
    original->m_attendeeNames.push_back("Bo");
    original->m_attendeeContacts.push_back("");
    original->m_attendeePresent.push_back(0);

    CMeeting loaded;
    ASSERT_EQ(MeetingBytes::Load(loaded, MeetingBytes::Save(*original)), CMeeting::LoadResult::Loaded);
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(loaded.m_title, "Q");
    EXPECT_EQ(loaded.m_start, ClockOverride::At(9, 30)); // seconds and milliseconds come back 0
    EXPECT_EQ(loaded.m_end.hour, 10);
    EXPECT_EQ(loaded.m_end.minute, 0);
    EXPECT_EQ(loaded.m_location, "Room");
    EXPECT_EQ(loaded.m_attendeeNames, (std::vector<std::string>{"Ann", "Bo"}));
    EXPECT_EQ(loaded.m_attendeeContacts, (std::vector<std::string>{"a@x", ""}));
    EXPECT_EQ(loaded.m_attendeePresent, (std::vector<std::int32_t>{1, 0}));
    ASSERT_EQ(loaded.m_agendaItems.size(), 1u);
    const CAgendaItem& back = *loaded.m_agendaItems[0];
    EXPECT_EQ(back.m_parent, &loaded);
    EXPECT_EQ(back.m_speaker, "Ann");
    EXPECT_EQ(back.m_reserved, -3);
    EXPECT_EQ(back.m_description, item.m_description);
    EXPECT_EQ(back.m_discussion, item.m_discussion);
    EXPECT_TRUE(back.m_pageBreakBefore);
    EXPECT_TRUE(back.m_expanded);
    ASSERT_EQ(back.m_subItems.size(), 1u);
    EXPECT_EQ(back.m_subItems[0]->m_title, "Café");
    EXPECT_EQ(back.m_subItems[0]->m_parent, &back);
    ASSERT_EQ(back.m_actionItems.size(), 1u);
    const CActionItem& action = *back.m_actionItems[0];
    EXPECT_EQ(action.m_parent, &back);
    EXPECT_EQ(action.m_due, ClockOverride::At(0, 0)); // the time of day is not stored
    EXPECT_TRUE(action.m_completed);
    EXPECT_EQ(action.m_assignee, "Bo");
    EXPECT_EQ(loaded.GetCurrentAgenda(), &back);
    EXPECT_EQ(loaded.GetCurrentAction(), nullptr);
}

TEST_F(MeetingFile, LoadReplacesThePreviousContent)
{
    CMeeting meeting;
    meeting.AddActionItem();
    meeting.m_attendeeNames = {"X"};
    meeting.m_attendeeContacts = {"Y"};
    meeting.m_attendeePresent = {1};
    CMeeting empty;
    std::istringstream in(MeetingBytes::Save(empty));
    CMinutesArchive archive(in);
    ASSERT_TRUE(meeting.Load(archive));
    EXPECT_TRUE(meeting.m_agendaItems.empty());
    EXPECT_TRUE(meeting.m_attendeeNames.empty());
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
    if (version > 0)
        bytes.Long(version);
    bytes.Text(u"Old").Date(2001, 2, 4, 8).Word(14).Word(5).Word(33).Text(u"Hall");
    return bytes;
}

// A version 0-2 sub-item: title, discussion, actions only.
void ReducedSubItem(FileBytes& bytes)
{
    bytes.Text(u"Sub").Discussion("sd").Long(1);
    bytes.Text(u"Act").Text(u"Cy").Date(2001, 3, 1, 1).Discussion("").Long(1);
}
} // namespace

TEST_F(MeetingFile, ReadsVersion0)
{
    FileBytes bytes = OldHead(u"Pellimore v1.0", 0);
    bytes.Long(2).Text(u"Ann").Text(u"a").Text(u"Bo").Text(u"b");
    bytes.Long(1).Text(u"Item").Text(u"Sp").Long(20).Text(u"Desc").Discussion("d").Long(1);
    ReducedSubItem(bytes);
    bytes.Long(0);

    CMeeting meeting;
    std::istringstream in(bytes.Str());
    CMinutesArchive archive(in);
    ASSERT_EQ(meeting.TryLoad(archive), CMeeting::LoadResult::Loaded);
    EXPECT_EQ(archive.GetVersion(), 0);
    EXPECT_EQ(meeting.m_attendeePresent, (std::vector<std::int32_t>{0, 0}));
    EXPECT_EQ(meeting.m_attendeeContacts, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(meeting.m_start.second, 33);
    EXPECT_EQ(meeting.m_end.hour, 14);
    EXPECT_EQ(meeting.m_end.minute, 5);
    EXPECT_EQ(meeting.m_location, "Hall");
    ASSERT_EQ(meeting.m_agendaItems.size(), 1u);
    const CAgendaItem& item = *meeting.m_agendaItems[0];
    EXPECT_FALSE(item.m_pageBreakBefore);
    EXPECT_EQ(item.m_reserved, 20);
    EXPECT_EQ(item.m_discussion, "d");
    ASSERT_EQ(item.m_subItems.size(), 1u);
    EXPECT_EQ(item.m_subItems[0]->m_title, "Sub");
}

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
        ASSERT_EQ(MeetingBytes::Load(meeting, bytes.Str()), CMeeting::LoadResult::Loaded);
        EXPECT_EQ(meeting.m_attendeePresent, (std::vector<std::int32_t>{1}));
        EXPECT_EQ(meeting.m_end.hour, 14);
        EXPECT_EQ(meeting.m_end.minute, 5);
        const CAgendaItem& item = *meeting.m_agendaItems.at(0);
        EXPECT_EQ(item.m_pageBreakBefore, version >= 2);
        const CAgendaItem& sub = *item.m_subItems.at(0);
        EXPECT_EQ(sub.m_title, "Sub");
        EXPECT_EQ(sub.m_speaker, "");
        EXPECT_EQ(sub.m_reserved, 15);
        EXPECT_EQ(sub.m_discussion, "sd");
        EXPECT_TRUE(sub.m_subItems.empty());
        ASSERT_EQ(sub.m_actionItems.size(), 1u);
        EXPECT_EQ(sub.m_actionItems[0]->m_assignee, "Cy");
        EXPECT_EQ(sub.m_actionItems[0]->m_parent, &sub);
        EXPECT_TRUE(sub.m_actionItems[0]->m_completed);
    }
}

TEST_F(MeetingFile, VersionsAboveThreeReadAsThree)
{
    std::string bytes = SmallMeetingBytes();
    bytes[22] = 7;
    CMeeting meeting;
    std::istringstream in(bytes);
    CMinutesArchive archive(in);
    ASSERT_EQ(meeting.TryLoad(archive), CMeeting::LoadResult::Loaded);
    EXPECT_EQ(archive.GetVersion(), 3);
    EXPECT_EQ(meeting.m_agendaItems.at(0)->m_subItems.at(0)->m_title, "Café");
}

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
    EXPECT_EQ(MeetingBytes::Load(meeting, bytes), CMeeting::LoadResult::Loaded);
    EXPECT_TRUE(meeting.m_attendeeNames.empty());
    EXPECT_TRUE(meeting.m_agendaItems.empty());
}

TEST_F(MeetingFile, AWriteFailureReachesTheCaller)
{
    std::stringbuf target;
    FailingStreamBuffer buffer(target, 100);
    std::ostream out(&buffer);
    CMinutesArchive archive(out);
    EXPECT_THROW(SmallMeeting()->Save(archive), ArchiveError);
}

TEST_F(MeetingFile, LargeDiscussionsPassTheBlockBuffer)
{
    // Larger than the archive's blocks, from a seekable stream and from one that cannot seek.
    const std::unique_ptr<CMeeting> original = SmallMeeting();
    std::string big(2500000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    original->m_agendaItems[0]->m_discussion = big;
    original->m_agendaItems[0]->m_actionItems[0]->m_discussion = big.substr(1000);
    const std::string bytes = MeetingBytes::Save(*original);

    CMeeting seekable;
    ASSERT_EQ(MeetingBytes::Load(seekable, bytes), CMeeting::LoadResult::Loaded);
    EXPECT_EQ(seekable.m_agendaItems[0]->m_discussion, big);
    EXPECT_EQ(seekable.m_agendaItems[0]->m_actionItems[0]->m_discussion, big.substr(1000));

    CMeeting piped;
    ASSERT_EQ(MeetingBytes::Load(piped, bytes, true), CMeeting::LoadResult::Loaded);
    EXPECT_EQ(piped.m_agendaItems[0]->m_discussion, big);
}
