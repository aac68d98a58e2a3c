/*
 * Checks how the library derives its list of open actions from meeting files on disk. Each test
 * writes .met files, lets Refresh read the folder into the index and then asks OpenActions with a
 * fixed day as today. What is written or deleted shows in the list only after a further Refresh,
 * so changes on disk are followed by one before the next query.
 */
#include "LibraryFixture.h"

#include "library/CMinutesLibrary.h"

#include <gmock/gmock.h>

namespace quorvane
{
namespace
{
class OpenActionsTest : public LibraryFixture
{
};

TEST_F(OpenActionsTest, ListsEachUnfinishedActionOnceFromItsNewestMeeting)
{
    // The same two values go into several meetings, so that the library can recognise each as one
    // action carried forward.
    const Action callBo{"Call Bo", "Bo;", Day(2026, 1, 20)};
    const Action report{"Send report", "Ann;", Day(2026, 3, 1)};
    Write("1.met", {.title = "First", .start = Day(2026, 1, 5), .actions = {callBo, report}});
    Write("2.met", {.title = "Second", .start = Day(2026, 1, 12), .actions = {callBo, report}});
    // A copy of a meeting kept aside is the same meeting, not one more it rolled over.
    Write("2 copy.met", {.title = "Second", .start = Day(2026, 1, 12), .actions = {callBo, report}});
    // The finished "Send report" in this newest meeting also settles the unfinished ones of the
    // first two, which is why three actions are listed below and not four.
    Write("3.met", {.title = "Third",
                    .start = Day(2026, 1, 19),
                    .actions = {callBo,
                                {"Send report", "Ann;", Day(2026, 3, 1), true},
                                {"Book room", "Cy;", Day(2026, 2, 10)}}});
    // Another assignee makes it another action.
    Write("4.met",
          {.title = "Other", .start = Day(2026, 1, 1), .actions = {{"Call Bo", "Di;", Day(2026, 1, 2)}}});

    CMinutesLibrary library(IndexPath());
    ASSERT_TRUE(library.Refresh({Folder()}));
    // With 1 February as today, the actions due on 2 and 20 January are overdue and the one due on
    // 10 February is not. The list comes in that order of due dates.
    const ResultOf<std::vector<OpenAction>> actions = library.OpenActions(Day(2026, 2, 1));
    ASSERT_TRUE(actions);
    ASSERT_EQ(actions.Value().size(), 3u);

    const OpenAction& di = actions.Value()[0];
    EXPECT_EQ(di.assignees, "Di;");
    EXPECT_EQ(di.rolledOver, 0);
    EXPECT_TRUE(di.overdue);

    const OpenAction& bo = actions.Value()[1];
    EXPECT_EQ(bo.title, "Call Bo");
    EXPECT_EQ(bo.meetingTitle, "Third");
    EXPECT_EQ(bo.meetingStart.day, 19);
    EXPECT_EQ(bo.due, Day(2026, 1, 20));
    // "Call Bo" stands in the meetings of 5, 12 and 19 January: three meetings, so it rolled over
    // twice.
    EXPECT_EQ(bo.rolledOver, 2);
    EXPECT_TRUE(bo.overdue);
    EXPECT_EQ(bo.itemPosition, 2);

    const OpenAction& room = actions.Value()[2];
    EXPECT_EQ(room.title, "Book room");
    EXPECT_FALSE(room.overdue); // due after today
    EXPECT_EQ(room.rolledOver, 0);
}

// The register is kept by each refresh for the files it reads or drops, not worked out by the query.
TEST_F(OpenActionsTest, FollowsChangedAndGoneMeetings)
{
    const Action callBo{"Call Bo", "Bo;", Day(2026, 1, 20)};
    const Action report{"Send report", "Ann;", Day(2026, 3, 1)};
    Write("1.met", {.title = "First", .start = Day(2026, 1, 5), .actions = {callBo, report}});
    const std::string second =
        Write("2.met", {.title = "Second", .start = Day(2026, 1, 12), .actions = {callBo, report}});
    const std::string third =
        Write("3.met", {.title = "Third", .start = Day(2026, 1, 19), .actions = {callBo}});
    CMinutesLibrary library(IndexPath());
    ASSERT_TRUE(library.Refresh({Folder()}));
    const auto listed = [&]
    {
        const ResultOf<std::vector<OpenAction>> actions = library.OpenActions(Day(2026, 2, 1));
        std::vector<std::string> lines;
        for (const OpenAction& action : actions.Value())
            lines.push_back(action.title + " from " + action.meetingTitle + " after " +
                            std::to_string(action.rolledOver));
        return lines;
    };
    EXPECT_THAT(listed(),
                testing::ElementsAre("Call Bo from Third after 2", "Send report from Second after 1"));

    Write("3.met", {.title = "Third, corrected",
                    .start = Day(2026, 1, 19),
                    .actions = {{"Call Bo", "Bo;", Day(2026, 1, 20), true}}});
    // "Send report" loses its newest meeting and falls back to the first, now the only one that
    // lists it, so its count drops from 1 to 0.
    std::filesystem::remove(second);
    ASSERT_TRUE(library.Refresh({Folder()}));
    EXPECT_THAT(listed(), testing::ElementsAre("Send report from First after 0"));

    // The finished mark goes with the third meeting, so "Call Bo" is open again from the first.
    std::filesystem::remove(third);
    ASSERT_TRUE(library.Refresh({Folder()}));
    EXPECT_THAT(listed(),
                testing::ElementsAre("Call Bo from First after 0", "Send report from First after 0"));
}
} // namespace
} // namespace quorvane
