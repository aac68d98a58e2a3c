#include "DocumentFixture.h"
#include "document/SettingNames.h"
#include "model/DiscussionFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace quorvane
{
// Opening a meeting leaves its long discussions in the file and reads them when they are needed or when
// the window is idle. Nothing of them may be lost or mixed up on the way.
namespace
{
// A discussion long enough to stay in the file, different for every seed.
std::string LongText(int seed)
{
    std::string text = "{\\rtf1\\ansi " + std::to_string(seed) + " ";
    text.append(1000 + static_cast<std::size_t>(seed) * 37, static_cast<char>('a' + seed % 26));
    return text + "}";
}

CAgendaItem& Agenda(const CMeeting& meeting, std::size_t index)
{
    return *meeting.GetAgendaItems()[index];
}
} // namespace

class DeferredDiscussions : public DocumentFixture
{
protected:
    // The sample meeting with a long discussion on every item and a short one on B.
    static std::unique_ptr<CMeeting> MeetingWithDiscussions()
    {
        std::unique_ptr<CMeeting> meeting = SampleMeeting();
        int seed = 0;
        for (const auto& item : meeting->GetAgendaItems())
        {
            item->SetDiscussion(LongText(seed++));
            for (const auto& sub : item->GetSubItems())
                sub->SetDiscussion(LongText(seed++));
            for (const auto& action : item->GetActionItems())
                action->SetDiscussion(LongText(seed++));
        }
        meeting->GetAgendaItems()[1]->SetDiscussion("{\\rtf1 short}");
        return meeting;
    }
};

TEST_F(DeferredDiscussions, EveryDiscussionReadsAsWrittenOnDemandAheadOrMixed)
{
    const std::string path = WriteMeeting("long.met", *MeetingWithDiscussions());
    const std::unique_ptr<CMeeting> expected = MeetingWithDiscussions();
    for (const int aheadBytes : {0, 1, 2000, 1 << 30})
    {
        const std::unique_ptr<CMeeting> meeting = ReadMeeting(path);
        ASSERT_NE(meeting->GetDiscussionFile(), nullptr);
        if (aheadBytes > 0)
            meeting->GetDiscussionFile()->ReadAhead(static_cast<std::size_t>(aheadBytes));
        // Asked for in an order other than the file's.
        EXPECT_EQ(Agenda(*meeting, 1).GetActionItems()[0]->GetDiscussion(),
                  Agenda(*expected, 1).GetActionItems()[0]->GetDiscussion());
        EXPECT_EQ(Agenda(*meeting, 0).GetSubItems()[1]->GetDiscussion(),
                  Agenda(*expected, 0).GetSubItems()[1]->GetDiscussion());
        EXPECT_EQ(Agenda(*meeting, 0).GetDiscussion(), Agenda(*expected, 0).GetDiscussion());
        EXPECT_EQ(Agenda(*meeting, 1).GetDiscussion(), "{\\rtf1 short}");
        // Writing it again gives the same bytes.
        const std::string again = WriteMeeting("again.met", *meeting);
        EXPECT_EQ(FileBytes(again), FileBytes(path)) << aheadBytes;
        EXPECT_FALSE(meeting->GetDiscussionFile()->Changed());
        EXPECT_FALSE(meeting->GetDiscussionFile()->Pending());
    }
}

TEST_F(DeferredDiscussions, CopiesAndRemovedItemsKeepTheRestInOrder)
{
    const std::string path = WriteMeeting("long.met", *MeetingWithDiscussions());
    const std::unique_ptr<CMeeting> expected = MeetingWithDiscussions();
    const std::unique_ptr<CMeeting> meeting = ReadMeeting(path);
    const std::unique_ptr<CMinutesItem> copy = Agenda(*meeting, 0).GetSubItems()[0]->CloneDetached();
    CAgendaItem& a = Agenda(*meeting, 0);
    a.RemoveChild(a.GetSubItems()[0].get());
    a.GetActionItems()[0]->SetDiscussion("typed");
    meeting->GetDiscussionFile()->ReadAhead(1 << 30);
    EXPECT_EQ(static_cast<CAgendaItem&>(*copy).GetDiscussion(),
              Agenda(*expected, 0).GetSubItems()[0]->GetDiscussion());
    EXPECT_EQ(a.GetSubItems()[0]->GetDiscussion(), Agenda(*expected, 0).GetSubItems()[1]->GetDiscussion());
    EXPECT_EQ(a.GetActionItems()[0]->GetDiscussion(), "typed");
    EXPECT_EQ(a.GetDiscussion(), Agenda(*expected, 0).GetDiscussion());
}

TEST_F(DeferredDiscussions, AFileReplacedUnderItsNameStillGivesTheOpenedOnesDiscussions)
{
    const std::string path = WriteMeeting("long.met", *MeetingWithDiscussions());
    const std::unique_ptr<CMeeting> meeting = ReadMeeting(path);
    // Another program saves over it the safe way: a new file takes the name.
    std::unique_ptr<CMeeting> other = SampleMeeting();
    other->GetAgendaItems()[0]->SetDiscussion(LongText(40));
    WriteMeeting("long.met", *other);
    EXPECT_EQ(Agenda(*meeting, 0).GetDiscussion(), LongText(0));
    meeting->GetDiscussionFile()->ReadAhead(SIZE_MAX);
    EXPECT_FALSE(meeting->GetDiscussionFile()->Changed());
    EXPECT_EQ(Agenda(*meeting, 0).GetActionItems()[0]->GetDiscussion(), LongText(3));
}

TEST_F(DeferredDiscussions, AFileChangedInPlaceWhileOpenTakesNoDiscussionAway)
{
    Start();
    const std::string path = WriteMeeting("long.met", *MeetingWithDiscussions());
    const std::string opened = FileBytes(path);
    user.fileNames.push_back(path);
    doc->OnFileOpen();
    EXPECT_NE(std::find(log.begin(), log.end(), "discussions waiting"), log.end());
    const CMeeting& meeting = *doc->GetMeeting();
    ASSERT_NE(meeting.GetDiscussionFile(), nullptr);
    EXPECT_EQ(Agenda(meeting, 0).GetDiscussion(), LongText(0));

    // Another program cuts it short in place, then fills it with other bytes.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    EXPECT_EQ(Agenda(meeting, 0).GetActionItems()[0]->GetDiscussion(), LongText(3));
    std::ofstream(path, std::ios::binary) << std::string(opened.size(), 'x');
    EXPECT_FALSE(doc->ReadDiscussionsAhead(1 << 20));
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(FileBytes(WriteMeeting("again.met", meeting)), opened);
}

TEST_F(DeferredDiscussions, AFileRewrittenInPlaceWithItsTimePutBackIsStillNoticed)
{
    // Read straight from the file, as the command-line tool does.
    const std::string path = WriteMeeting("long.met", *MeetingWithDiscussions());
    const std::unique_ptr<CMeeting> meeting = ReadMeeting(path);
    std::string bytes = FileBytes(path);
    std::replace(bytes.begin(), bytes.end(), 'a', 'z');
    RewriteInPlaceKeepingTime(path, bytes);
    EXPECT_EQ(Agenda(*meeting, 0).GetDiscussion(), ""); // never the other program's bytes
    EXPECT_TRUE(meeting->GetDiscussionFile()->Changed());
}

TEST_F(DeferredDiscussions, SavingOverTheOpenFileRightAfterOpeningKeepsEveryDiscussion)
{
    Start();
    const std::string path = WriteMeeting("long.met", *MeetingWithDiscussions());
    const std::string before = FileBytes(path);
    user.fileNames.push_back(path);
    doc->OnFileOpen();
    ASSERT_NE(doc->GetMeeting()->GetDiscussionFile(), nullptr);
    ASSERT_TRUE(doc->OnFileSave());
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_EQ(doc->GetMeeting()->GetDiscussionFile(), nullptr);
}

TEST_F(DeferredDiscussions, EveryWayOfReadingAMeetingHasTheWindowReadItsDiscussionsAhead)
{
    const std::string path = WriteMeeting("long.met", *MeetingWithDiscussions());
    const auto told = [this] { return std::count(log.begin(), log.end(), "discussions waiting"); };

    // The first start reopens the last file.
    settings.Write(Settings::LAST_FILE_TO_REOPEN, path);
    CreateDocument();
    log.clear();
    doc->StartNewDocument();
    EXPECT_EQ(told(), 1);
    EXPECT_NE(doc->GetMeeting()->GetDiscussionFile(), nullptr);

    // Open.
    doc->SetModifiedFlag(false);
    user.fileNames.push_back(path);
    log.clear();
    doc->OnFileOpen();
    EXPECT_EQ(told(), 1);

    // A new meeting from a template.
    NewMeetingAnswers answers;
    answers.templatePath = path;
    answers.useTemplate = true;
    doc->SetModifiedFlag(false);
    log.clear();
    doc->NewMeeting(answers);
    EXPECT_EQ(told(), 1);
    EXPECT_EQ(Agenda(*doc->GetMeeting(), 0).GetDiscussion(), LongText(0));
}
} // namespace quorvane
