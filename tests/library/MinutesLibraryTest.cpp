/*
 * Runs the minutes library against real meeting files: each test writes files, refreshes the index
 * and then searches it or examines the report. Two helpers carry most tests: one refreshes and
 * returns the report, the other turns the best hits into "meeting/item" strings. Most of the cases
 * are about change between or during refreshes: files replaced, removed, damaged or mended, and an
 * index that is itself broken. A search sees only what the last refresh stored, so a test must
 * refresh after writing.
 */
#include "LibraryFixture.h"

#include "library/CMinutesLibrary.h"
#include "library/OutlineOrder.h"

#include <gmock/gmock.h>

#include <fstream>

namespace quorvane
{
using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
class MinutesLibraryTest : public LibraryFixture
{
protected:
    RefreshReport Refresh(const CMinutesLibrary::Progress& progress = {})
    {
        ResultOf<RefreshReport> report = m_library.Refresh({Folder()}, progress);
        EXPECT_TRUE(report) << (report ? "" : report.GetFailure().Message());
        // After a failure an empty report is returned, so the test goes on and its own checks fail
        // too without reading a missing value.
        return report ? report.Value() : RefreshReport{};
    }

    // Keeps the order of the hits. A test that does not care about ranking has to compare without
    // regard to order.
    std::vector<std::string> Found(const std::string& words)
    {
        ResultOf<SearchHits> hits = m_library.Search(words);
        EXPECT_TRUE(hits) << (hits ? "" : hits.GetFailure().Message());
        std::vector<std::string> titles;
        if (hits)
            for (const SearchHit& hit : hits.Value().best)
                titles.push_back(hit.meetingTitle + "/" + hit.itemTitle);
        return titles;
    }

    // Declared in the derived class, so it is created after the scratch folders and destroyed
    // before they are.
    CMinutesLibrary m_library{IndexPath()};
};

TEST_F(MinutesLibraryTest, IndexesTheMeetingsUnderTheFoldersForSearch)
{
    // Two of the three files count: subfolders are searched and the extension may be in capitals,
    // but a valid meeting named .txt is passed over.
    Write("a.met", {});
    Write("sub/b.MET", {.title = "Board", .itemTitle = "Roof", .speaker = "Cy", .discussion = ""});
    Write("notes.txt", {});
    const RefreshReport report = Refresh();
    EXPECT_EQ(report.meetings, 2u);
    EXPECT_EQ(report.read, 2u);
    EXPECT_THAT(report.skipped, IsEmpty());

    // Discussion text through the RTF reader, speakers, titles and attendees.
    EXPECT_THAT(Found("heating"), ElementsAre("Weekly Meeting/Budget"));
    EXPECT_THAT(Found("cy"), ElementsAre("Board/Roof"));
    EXPECT_THAT(Found("roof board"), IsEmpty()); // every word must be in one item
    // Attendees belong to the meeting as a whole, so such a hit carries the meeting's title in
    // place of an item title.
    EXPECT_THAT(Found("Bo"), testing::UnorderedElementsAre("Weekly Meeting/Weekly Meeting", "Board/Board"));
    EXPECT_THAT(Found("heat*"), ElementsAre("Weekly Meeting/Budget"));

    const ResultOf<SearchHits> hits = m_library.Search("heating");
    ASSERT_TRUE(hits);
    // The characters \x01 and \x02 enclose the matched word. To test a word starting with a to f,
    // split the literal after \x01, because a hex escape takes in all hex digits that follow it.
    EXPECT_THAT(hits.Value().best[0].snippet, HasSubstr("the \x01heating\x02 system"));
    // Positions index the outline order, in which the only agenda item stands at 1, not 0.
    EXPECT_EQ(hits.Value().best[0].itemPosition, 1);
    EXPECT_EQ(hits.Value().best[0].meetingStart.day, 5);
}

TEST_F(MinutesLibraryTest, TakesTheUsersWordsAsWordsNotAsQueryOrSql)
{
    Write("a.met", {.itemTitle = "Budget-2026 \"draft\" O'Neil"});
    Refresh();
    // Unbalanced quotes, operators and lone signs would be syntax errors in a full-text query;
    // each of these searches must succeed, even if it finds nothing.
    for (const char* words : {"budget-2026", "\"draft", "O'Neil", "NEAR(budget draft)", "draft AND",
                              "x'); DROP TABLE meetings; --", "-", "*"})
        EXPECT_TRUE(m_library.Search(words)) << words;
    EXPECT_THAT(Found("budget-2026"), ElementsAre("Weekly Meeting/Budget-2026 \"draft\" O'Neil"));
    EXPECT_THAT(Found("OR"), IsEmpty());
    // Still finding the item shows that the DROP TABLE text above was not executed.
    EXPECT_THAT(Found("heating"), ElementsAre("Weekly Meeting/Budget-2026 \"draft\" O'Neil"));

    // Blank input is a failure with a hint for the user, whereas "-" and "*" above are accepted
    // searches.
    const ResultOf<SearchHits> none = m_library.Search("   ");
    ASSERT_FALSE(none);
    EXPECT_EQ(none.GetFailure().text, "Type the words to find.");
}

TEST_F(MinutesLibraryTest, RefreshReadsOnlyChangedFilesAndDropsGoneOnes)
{
    Write("a.met", {});
    const std::string b = Write("b.met", {.title = "Board"});
    const std::string c = Write("c.met", {.title = "Council"});
    Refresh();

    Write("b.met", {.title = "Board", .itemTitle = "Windows"});
    std::filesystem::remove(c);
    const RefreshReport report = Refresh();
    // Only b is read: a is unchanged, and c is gone and counts as dropped.
    EXPECT_EQ(report.read, 1u);
    EXPECT_EQ(report.dropped, 1u);
    EXPECT_EQ(report.meetings, 2u);
    EXPECT_THAT(Found("windows"), ElementsAre("Board/Windows"));
    EXPECT_THAT(Found("council"), IsEmpty());
    EXPECT_THAT(Found("heating"), testing::SizeIs(2)); // the changed file's old rows are gone

    EXPECT_EQ(Refresh().read, 0u);
}

TEST_F(MinutesLibraryTest, AFileReplacedWhileIndexingEndsUpAsItIsNow)
{
    const std::string a = Write("a.met", {.itemTitle = "Old A"});
    Write("b.met", {.itemTitle = "Old B"});
    // While a is read, b (found already, not yet read) is replaced; while b is read, a (read already) is.
    Refresh(
        [&](const RefreshProgress& progress)
        {
            // The files are taken in the order of their paths, so the first call belongs to a and
            // a later one to b.
            if (progress.done == 0)
                Write("b.met", {.itemTitle = "New B"});
            else
                Write("a.met", {.itemTitle = "New A", .speaker = "Someone Else"});
            return true;
        });
    EXPECT_THAT(Found("old"), ElementsAre("Weekly Meeting/Old A"));
    EXPECT_THAT(Found("new"), ElementsAre("Weekly Meeting/New B"));

    // Both files now differ from their stored stamps. For b this means one needless read, since
    // its new content was indexed already; for a it is what brings the new content in. Stamps
    // taken after reading could hide such a change for good.
    EXPECT_EQ(Refresh().read, 2u); // the stamps stored are those found before reading
    EXPECT_THAT(Found("old"), IsEmpty());
    EXPECT_THAT(Found("new"), testing::UnorderedElementsAre("Weekly Meeting/New A", "Weekly Meeting/New B"));
}

TEST_F(MinutesLibraryTest, ADamagedOrForeignMeetingFileIsSkippedAndNamed)
{
    Write("good.met", {});
    const std::string foreign = Write("foreign.met", {});
    std::ofstream(foreign, std::ios::trunc) << "this is no meeting file at all";
    const std::string cut = Write("cut.met", {});
    // Half of a valid file keeps a proper beginning, so it is reported as corrupted and not as a
    // foreign file.
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);

    RefreshReport report = Refresh();
    EXPECT_EQ(report.meetings, 1u);
    // Skipped files come in the order of their paths, cut before foreign, which the indexes below
    // rely on.
    EXPECT_THAT(report.skipped, ElementsAre(Field(&RefreshReport::Skipped::path, cut),
                                            Field(&RefreshReport::Skipped::path, foreign)));
    EXPECT_THAT(report.skipped[0].reason, HasSubstr("corrupted"));
    EXPECT_THAT(report.skipped[1].reason, HasSubstr("not a"));

    // Named again without being read again, until it is mended.
    report = Refresh();
    EXPECT_EQ(report.read, 0u);
    EXPECT_EQ(report.skipped.size(), 2u);
    Write("cut.met", {.title = "Mended"});
    report = Refresh();
    EXPECT_EQ(report.meetings, 2u);
    EXPECT_THAT(report.skipped, ElementsAre(Field(&RefreshReport::Skipped::path, foreign)));
}

TEST_F(MinutesLibraryTest, AMissingFolderIsNamedAndTheOthersIndexed)
{
    Write("a.met", {});
    // The missing folder comes first, so stopping at it would leave the meeting in the second one
    // unindexed.
    const ResultOf<RefreshReport> report = m_library.Refresh({Folder() + "/nowhere", Folder()});
    ASSERT_TRUE(report);
    EXPECT_EQ(report.Value().meetings, 1u);
    ASSERT_EQ(report.Value().skipped.size(), 1u);
    EXPECT_EQ(report.Value().skipped[0].reason, "The folder was not found.");
}

// Ways an index file gets damaged: a foreign file in its place, and pages overwritten after its header.
class DamagedIndexTest : public MinutesLibraryTest, public testing::WithParamInterface<std::streamoff>
{
};

TEST_P(DamagedIndexTest, IsMadeAnewFromTheFiles)
{
    Write("a.met", {});
    {
        CMinutesLibrary first(IndexPath());
        ASSERT_TRUE(first.Refresh({Folder()}));
    }
    {
        // Opening with in and out keeps the rest of the file; out alone would empty it.
        std::fstream file(IndexPath(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(GetParam());
        // A fixed pattern of values from 0 to 250, so the damage is the same in each run.
        for (int i = 0; i < 20000; ++i)
            file.put(static_cast<char>(i * 7919 % 251));
    }
    // Written after the damage, so a count of two shows that the new index comes from the files.
    Write("b.met", {.title = "Board"});

    const RefreshReport report = Refresh();
    EXPECT_TRUE(report.rebuilt);
    EXPECT_EQ(report.meetings, 2u);
    EXPECT_THAT(Found("heating"), testing::SizeIs(2));
}

// Offset 0 destroys the SQLite header; 4096, the default page size, spares the first page and hits
// those after it.
INSTANTIATE_TEST_SUITE_P(Damage, DamagedIndexTest, testing::Values(0, 4096));

TEST_F(MinutesLibraryTest, AnItemPositionLeadsBackToTheItemInTheFile)
{
    const std::string path = Write("a.met", {.actions = {{"Call Bo", "Bo;", Day(2026, 2, 1)}}});
    Refresh();
    const ResultOf<SearchHits> hits = m_library.Search("call");
    ASSERT_TRUE(hits);
    ASSERT_EQ(hits.Value().best.size(), 1u);
    CMeeting meeting;
    ASSERT_TRUE(CMeetingFile::Read(path, meeting));
    const std::vector<const CMinutesItem*> order = quorvane::OutlineOrder(meeting);
    // Fatal, because the next line uses the position as an index without a check of its own.
    ASSERT_LT(static_cast<std::size_t>(hits.Value().best[0].itemPosition), order.size());
    EXPECT_EQ(order[static_cast<std::size_t>(hits.Value().best[0].itemPosition)]->GetTitle(), "Call Bo");
}
} // namespace
} // namespace quorvane
