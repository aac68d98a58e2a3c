/*
 * Tests the tree of a meeting in memory: agenda items hold sub-items and action items in two
 * separate lists, and each list owns its entries. The tests build a small tree, change it through
 * CMeeting and CAgendaItem, and compare titles, parent pointers and the current items. Default
 * times come from ClockOverride, which has to exist before the meeting or item that reads the
 * clock. The outline is tested through a recording IOutlineBuilder that turns the calls into text
 * lines.
 */
#include "ClockOverride.h"
#include "model/CMeeting.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace quorvane
{
namespace
{
// Makes an agenda item in a list of the meeting or of another agenda item.
CAgendaItem* AddSub(CAgendaItem& parent, const std::string& title)
{
    // The list takes ownership, so the pointer handed back is for looking only and ends with the
    // item's removal.
    CAgendaItem& item = parent.AppendSubItem(std::make_unique<CAgendaItem>(&parent));
    item.SetTitle(title);
    return &item;
}

CActionItem* AddAction(CAgendaItem& parent, const std::string& title)
{
    CActionItem& item = parent.AppendActionItem(std::make_unique<CActionItem>(&parent));
    item.SetTitle(title);
    return &item;
}

CAgendaItem* AddTop(CMeeting& meeting, const std::string& title)
{
    CAgendaItem& item = meeting.AppendAgendaItem(std::make_unique<CAgendaItem>(&meeting));
    item.SetTitle(title);
    return &item;
}

// Works for agenda and action items alike and lets a test compare the order of a whole list at
// once.
template <class T> std::vector<std::string> Titles(const std::vector<std::unique_ptr<T>>& list)
{
    std::vector<std::string> titles;
    for (const auto& item : list)
        titles.push_back(item->GetTitle());
    return titles;
}

using Strings = std::vector<std::string>;
} // namespace

// The start is the next half hour strictly after now, and the end is thirty minutes later. The
// hours wrap at midnight, but the date does not move on.
TEST(MeetingTimes, StartAtNextHalfHourAndEndThirtyMinutesLater)
{
    struct Case
    {
        int hour, minute;
        int startHour, startMinute, endHour, endMinute;
    };
    // Now, then start and end: 9:10 gives 9:30 to 10:00. Exactly 9:30 does not count as the next
    // half hour and gives 10:00 to 10:30. 23:40 gives 0:00 to 0:30.
    const Case cases[] = {
        {9, 10, 9, 30, 10, 0}, {9, 45, 10, 0, 10, 30}, {9, 30, 10, 0, 10, 30},
        {9, 0, 9, 30, 10, 0},  {23, 10, 23, 30, 0, 0}, {23, 40, 0, 0, 0, 30},
    };
    for (const Case& c : cases)
    {
        // Set before the meeting is made, whose constructor takes the time. The 17 seconds and 250
        // milliseconds must be gone from the start.
        ClockOverride clock(ClockOverride::At(c.hour, c.minute, 17, 250));
        CMeeting meeting;
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        EXPECT_EQ(meeting.GetStart().hour, c.startHour);
        EXPECT_EQ(meeting.GetStart().minute, c.startMinute);
        EXPECT_EQ(meeting.GetStart().second, 0);
        EXPECT_EQ(meeting.GetStart().millisecond, 0);
        EXPECT_EQ(meeting.GetEnd().hour, c.endHour);
        EXPECT_EQ(meeting.GetEnd().minute, c.endMinute);
        // Same date even when the hour wrapped past midnight.
        EXPECT_EQ(meeting.GetStart().day, 15);
        EXPECT_EQ(meeting.GetStart().dayOfWeek, 2);
        EXPECT_FALSE(meeting.IsExpanded());
        EXPECT_EQ(meeting.GetParent(), nullptr);
    }
}

TEST(ItemDefaults, NewItemsAreExpandedAndActionsDueNow)
{
    const DateTime now = ClockOverride::At(14, 7, 33, 512);
    ClockOverride clock(now);
    CMeeting meeting;
    CAgendaItem agenda(&meeting);
    CActionItem action(&agenda);
    EXPECT_TRUE(agenda.IsExpanded());
    EXPECT_EQ(agenda.GetReserved(), 15);
    EXPECT_FALSE(agenda.HasPageBreakBefore());
    EXPECT_EQ(agenda.GetParent(), &meeting);
    EXPECT_TRUE(action.IsExpanded());
    // The full time including milliseconds, unlike a meeting's start, which is rounded to a half
    // hour.
    EXPECT_EQ(action.GetDue(), now);
    EXPECT_FALSE(action.IsCompleted());
    EXPECT_EQ(meeting.GetTypeTag(), "zulMeeting");
    EXPECT_EQ(agenda.GetTypeTag(), "zulAgendaItem");
    EXPECT_EQ(action.GetTypeTag(), "zulActionItem");
}

TEST(ItemDefaults, OverdueMeansOpenAndDueBeforeToday)
{
    // The fields run year, month, day of the week, day, then the time: Friday, 18 December 2026,
    // 9:00.
    const DateTime today{2026, 12, 5, 18, 9, 0, 0, 0};
    struct Case
    {
        DateTime due;
        bool completed, overdue;
    };
    // Only the date decides, compared from the year down: 31 December 2025 is overdue on 18
    // December 2026 although 31 is more than 18, and 1 January 2027 is not although both its month
    // and day are less.
    const Case cases[] = {
        {{2026, 12, 4, 17, 23, 59, 0, 0}, false, true}, // yesterday, late in the day
        {{2026, 12, 4, 17, 0, 0, 0, 0}, true, false},   // late but done
        {{2026, 12, 5, 18, 0, 0, 0, 0}, false, false},  // due today, even before the hour now
        {{2025, 12, 5, 31, 0, 0, 0, 0}, false, true},   // last year, later in the month
        {{2027, 1, 5, 1, 0, 0, 0, 0}, false, false},    // next year's earlier month
    };
    CMeeting meeting;
    CAgendaItem agenda(&meeting);
    for (const Case& c : cases)
    {
        CActionItem action(&agenda, c.due);
        action.SetCompleted(c.completed);
        EXPECT_EQ(action.IsOverdue(today), c.overdue) << c.due.year << "-" << c.due.month << "-" << c.due.day;
    }
}

// SetStart works out the day of the week from year, month and day, with 0 for Sunday, and
// overrides the one given.
TEST(MeetingStart, DayOfTheWeekFollowsTheDate)
{
    struct Case
    {
        std::uint16_t year, month, day, givenDayOfWeek, expectedDayOfWeek;
    };
    // 3 January 2027 is a Sunday, so the given 5 becomes 0. 30 February has no day of the week to
    // work out, so its 6 stays.
    const Case cases[] = {
        {2027, 1, 3, 5, 0},  // a stale day of the week
        {2024, 2, 29, 0, 4}, // a leap day
        {2026, 2, 30, 6, 6}, // no such date: the given day is kept
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        CMeeting meeting;
        meeting.SetStart({c.year, c.month, c.givenDayOfWeek, c.day, 14, 5, 6, 7});
        // The whole value is compared, so the time of 14:05:06.007 must come through unchanged as
        // well.
        EXPECT_EQ(meeting.GetStart(), (DateTime{c.year, c.month, c.expectedDayOfWeek, c.day, 14, 5, 6, 7}));
    }
}

TEST(MeetingAttendees, ReplacedAsAWhole)
{
    CMeeting meeting;
    meeting.SetAttendees({{"Ann", "a@x", 1}, {"Bo", "b@x", 0}});
    meeting.SetAttendees({{"Cy", "", 7}});
    EXPECT_EQ(meeting.GetAttendees(), (std::vector<Attendee>{{"Cy", "", 7}}));
    // An empty list clears the attendees; it does not mean "leave as they are".
    meeting.SetAttendees({});
    EXPECT_TRUE(meeting.GetAttendees().empty());
}

// Gives each test the same tree: A with the sub-items A.1 and A.2 and the actions a1 and a2, then
// B without children.
class ItemTree : public ::testing::Test
{
protected:
    ItemTree()
    {
        first = AddTop(meeting, "A");
        second = AddTop(meeting, "B");
        sub1 = AddSub(*first, "A.1");
        sub2 = AddSub(*first, "A.2");
        action1 = AddAction(*first, "a1");
        action2 = AddAction(*first, "a2");
    }

    // Declared before the meeting, so the time is already fixed when the meeting and the actions
    // are made: 15 December 2026, 9:10.
    ClockOverride clock{ClockOverride::At(9, 10)};
    CMeeting meeting;
    // These point into lists that the meeting owns. Once a test removes an item, its pointer must
    // not be used again.
    CAgendaItem* first;
    CAgendaItem* second;
    CAgendaItem* sub1;
    CAgendaItem* sub2;
    CActionItem* action1;
    CActionItem* action2;
};

// Siblings are looked up in the item's own list: a1 has no previous sibling although sub-items
// exist, and A.2 has no next one although actions follow it in the outline.
TEST_F(ItemTree, SubItemsAndActionsAreSeparateSiblingRows)
{
    EXPECT_EQ(action1->GetPrevSibling(), nullptr);
    EXPECT_EQ(sub2->GetNextSibling(), nullptr);
    EXPECT_EQ(sub1->GetPrevSibling(), nullptr);
    EXPECT_EQ(sub1->GetNextSibling(), sub2);
    EXPECT_EQ(action2->GetPrevSibling(), action1);
    EXPECT_EQ(first->GetNextSibling(), second);
    EXPECT_EQ(second->GetNextSibling(), nullptr);
    EXPECT_EQ(meeting.GetPrevSibling(), nullptr);
    // Without a parent there is no list to search, so the answer is null.
    CAgendaItem loose(nullptr);
    EXPECT_EQ(loose.GetNextSibling(), nullptr);
}

TEST_F(ItemTree, InsertChildPlacesEachKindInItsOwnList)
{
    auto newAction = std::make_unique<CActionItem>(nullptr);
    newAction->SetTitle("front");
    // A null result means the child was taken. Without an anchor it goes to the front of the list
    // for its kind.
    EXPECT_EQ(first->InsertChild(std::move(newAction), nullptr), nullptr);
    EXPECT_EQ(Titles(first->GetActionItems()), (Strings{"front", "a1", "a2"}));

    auto newSub = std::make_unique<CAgendaItem>(nullptr);
    newSub->SetTitle("first sub");
    // The anchor is an action, so it gives no place among the sub-items, and the new one goes to
    // the front.
    EXPECT_EQ(first->InsertChild(std::move(newSub), action2), nullptr);
    EXPECT_EQ(Titles(first->GetSubItems()), (Strings{"first sub", "A.1", "A.2"}));
    EXPECT_EQ(first->GetSubItems().front()->GetParent(), first);

    auto behind = std::make_unique<CAgendaItem>(nullptr);
    behind->SetTitle("behind");
    // An anchor of the same kind puts the child directly behind it.
    EXPECT_EQ(first->InsertChild(std::move(behind), sub1), nullptr);
    EXPECT_EQ(Titles(first->GetSubItems()), (Strings{"first sub", "A.1", "behind", "A.2"}));

    // An anchor from another list: nothing is inserted, the child comes back with its parent set.
    auto stray = std::make_unique<CAgendaItem>(nullptr);
    // B is a neighbour of A and not one of its children. Ownership returns to the caller, who
    // would lose the item by ignoring the result.
    std::unique_ptr<CMinutesItem> back = first->InsertChild(std::move(stray), second);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetParent(), first);
    EXPECT_EQ(first->GetSubItems().size(), 4u);
}

TEST_F(ItemTree, InsertChildOnActionGoesBehindItInTheAgendaItem)
{
    auto newAction = std::make_unique<CActionItem>(nullptr);
    newAction->SetTitle("after a1");
    // An action holds no children itself. It passes the item to its agenda item with itself as the
    // anchor, so the result is a1, after a1, a2 and the parent is A.
    EXPECT_EQ(action1->InsertChild(std::move(newAction), nullptr), nullptr);
    EXPECT_EQ(Titles(first->GetActionItems()), (Strings{"a1", "after a1", "a2"}));
    EXPECT_EQ(first->GetActionItems()[1]->GetParent(), first);
}

TEST_F(ItemTree, MeetingRefusesActionItemsAndSaysWhy)
{
    auto newAction = std::make_unique<CActionItem>(nullptr);
    // Static, so the reason can be asked for before anything is inserted. InsertChild itself only
    // hands the refused item back.
    const Result held = CMeeting::CanHold(*newAction);
    ASSERT_FALSE(held.Ok());
    EXPECT_EQ(held.GetFailure().text, "Cannot Paste an Action in a Meeting.\nChoose an Agenda Item");
    EXPECT_EQ(held.GetFailure().caption, "Pellimore");
    std::unique_ptr<CMinutesItem> back = meeting.InsertChild(std::move(newAction), nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Titles(meeting.GetAgendaItems()), (Strings{"A", "B"}));

    auto agenda = std::make_unique<CAgendaItem>(nullptr);
    agenda->SetTitle("between");
    EXPECT_TRUE(CMeeting::CanHold(*agenda).Ok());
    EXPECT_EQ(meeting.InsertChild(std::move(agenda), first), nullptr);
    EXPECT_EQ(Titles(meeting.GetAgendaItems()), (Strings{"A", "between", "B"}));
    EXPECT_EQ(meeting.GetAgendaItems()[1]->GetParent(), &meeting);
}

TEST_F(ItemTree, MovesStayInsideTheirList)
{
    // Both are already at the edge of their lists, so these calls change nothing.
    first->MoveChildUp(sub1);
    first->MoveChildDown(action2);
    first->MoveChildUp(action1); // first action: sub-items are not its siblings
    EXPECT_EQ(Titles(first->GetSubItems()), (Strings{"A.1", "A.2"}));
    EXPECT_EQ(Titles(first->GetActionItems()), (Strings{"a1", "a2"}));

    // Each move swaps the item with its neighbour, so in lists of two the order turns round. The
    // objects stay the same, which is why sub1 can still be asked for its parent below.
    first->MoveChildDown(sub1);
    first->MoveChildUp(action2);
    meeting.MoveChildUp(second);
    EXPECT_EQ(Titles(first->GetSubItems()), (Strings{"A.2", "A.1"}));
    EXPECT_EQ(Titles(first->GetActionItems()), (Strings{"a2", "a1"}));
    EXPECT_EQ(Titles(meeting.GetAgendaItems()), (Strings{"B", "A"}));
    EXPECT_EQ(sub1->GetParent(), first);
}

// RemoveChild looks only at direct children and ignores anything else, even items deeper in the
// same tree, such as A.1 for the meeting.
TEST_F(ItemTree, RemoveChildDestroysOnlyWhatItHolds)
{
    first->RemoveChild(second); // not in its lists
    meeting.RemoveChild(sub1);  // not a top-level item
    EXPECT_EQ(meeting.GetAgendaItems().size(), 2u);
    EXPECT_EQ(first->GetSubItems().size(), 2u);
    first->RemoveChild(action1);
    first->RemoveChild(sub2);
    meeting.RemoveChild(second);
    EXPECT_EQ(Titles(first->GetActionItems()), (Strings{"a2"}));
    EXPECT_EQ(Titles(first->GetSubItems()), (Strings{"A.1"}));
    EXPECT_EQ(Titles(meeting.GetAgendaItems()), (Strings{"A"}));
}

// Fields and all descendants are copied into new objects, with parent pointers inside the copy.
// The expanded state is the exception: copies come out expanded even when the source is collapsed.
TEST_F(ItemTree, CloneIsDeepAndExpanded)
{
    first->SetExpanded(false);
    first->SetSpeaker("Ann");
    first->SetReserved(42);
    first->SetDescription("why");
    first->SetPageBreakBefore(true);
    // The length is given because the text has a NUL inside: 9 characters up to the brace, the NUL
    // and "y" make 11. Without it the string would end at the NUL.
    first->SetDiscussion(std::string("{\\rtf1 x}\0y", 11));
    sub1->SetExpanded(false);
    AddSub(*sub1, "A.1.1");
    action2->SetCompleted(true);
    action2->SetAssignee("Bo");

    std::unique_ptr<CMinutesItem> copy = first->Clone();
    auto* agenda = static_cast<CAgendaItem*>(copy.get());
    EXPECT_TRUE(agenda->IsExpanded());
    // The copy names the same parent as its source but is owned by the caller and stands in no
    // list of the meeting.
    EXPECT_EQ(agenda->GetParent(), &meeting);
    EXPECT_EQ(agenda->GetSpeaker(), "Ann");
    EXPECT_EQ(agenda->GetReserved(), 42);
    EXPECT_EQ(agenda->GetDescription(), "why");
    EXPECT_TRUE(agenda->HasPageBreakBefore());
    EXPECT_EQ(agenda->GetDiscussion(), first->GetDiscussion());
    ASSERT_EQ(Titles(agenda->GetSubItems()), (Strings{"A.1", "A.2"}));
    EXPECT_TRUE(agenda->GetSubItems()[0]->IsExpanded());
    EXPECT_EQ(agenda->GetSubItems()[0]->GetParent(), agenda);
    ASSERT_EQ(Titles(agenda->GetSubItems()[0]->GetSubItems()), (Strings{"A.1.1"}));
    // Checked one level further down, because a copy that set only its direct children's parents
    // would still point into the source tree here.
    EXPECT_EQ(agenda->GetSubItems()[0]->GetSubItems()[0]->GetParent(), agenda->GetSubItems()[0].get());
    ASSERT_EQ(Titles(agenda->GetActionItems()), (Strings{"a1", "a2"}));
    EXPECT_EQ(agenda->GetActionItems()[1]->GetParent(), agenda);
    EXPECT_TRUE(agenda->GetActionItems()[1]->IsCompleted());
    EXPECT_EQ(agenda->GetActionItems()[1]->GetAssignee(), "Bo");
    EXPECT_NE(agenda->GetActionItems()[1].get(), action2);

    EXPECT_TRUE(first->CloneWithoutChildren()->GetSubItems().empty());
    // Only the top of the copy loses its parent; the items below still point to the copy. That
    // suits a copy kept outside any meeting.
    const std::unique_ptr<CMinutesItem> held = first->CloneDetached();
    EXPECT_EQ(held->GetParent(), nullptr);
    EXPECT_EQ(static_cast<CAgendaItem&>(*held).GetActionItems().at(0)->GetParent(), held.get());
    // A meeting cannot be cloned and says so with null, so callers that clone through CMinutesItem
    // have to check.
    EXPECT_EQ(meeting.Clone(), nullptr);
}

// The place of a new agenda item follows from the anchor's kind and level, while new actions and
// sub-items go under the current agenda item. Each call makes its new item the current one, so the
// order of the steps matters.
TEST_F(ItemTree, AddOperationsFollowTheAnchorAndCurrentItem)
{
    // Behind its anchor, with an empty title, and current from then on.
    meeting.AddAgendaItem(sub1);
    EXPECT_EQ(Titles(first->GetSubItems()), (Strings{"A.1", "", "A.2"}));
    EXPECT_EQ(meeting.GetCurrentAgenda(), first->GetSubItems()[1].get());
    EXPECT_EQ(meeting.GetCurrentAgenda()->GetParent(), first);

    meeting.AddAgendaItem(action1); // an action anchor: first among the sub-items
    EXPECT_EQ(first->GetSubItems().front().get(), meeting.GetCurrentAgenda());

    meeting.AddAgendaItem(first); // a top-level anchor: end of the agenda
    EXPECT_EQ(meeting.GetAgendaItems().back().get(), meeting.GetCurrentAgenda());
    EXPECT_EQ(meeting.GetAgendaItems().size(), 3u);

    meeting.SetCurrentAgenda(second);
    // Adding an action leaves B as the current agenda item, so the sub-item added next lands in B
    // too.
    meeting.AddActionItem();
    EXPECT_EQ(meeting.GetCurrentAction(), second->GetActionItems().back().get());
    EXPECT_EQ(meeting.GetCurrentAgenda(), second);
    // The new sub-item becomes the current agenda item, and the current action is cleared with the
    // change.
    meeting.AddSubItem();
    EXPECT_EQ(meeting.GetCurrentAction(), nullptr);
    EXPECT_EQ(meeting.GetCurrentAgenda(), second->GetSubItems().back().get());

    // The current agenda item follows the action to its owner, A; clearing the agenda item then
    // clears the action as well.
    meeting.SetCurrentAction(action2);
    EXPECT_EQ(meeting.GetCurrentAgenda(), first);
    meeting.SetCurrentAgenda(nullptr);
    EXPECT_EQ(meeting.GetCurrentAction(), nullptr);
}

TEST_F(ItemTree, AppendingMakesTheOwnerTheParent)
{
    // Whatever parent an item was made with, the list it is put into decides.
    CAgendaItem& top = meeting.AppendAgendaItem(std::make_unique<CAgendaItem>(nullptr));
    // The item names the meeting as its parent but goes into A's list, so A must replace it. A
    // stale parent would send sibling lookups to the wrong list.
    CAgendaItem& sub = first->AppendSubItem(std::make_unique<CAgendaItem>(&meeting));
    CActionItem& action = second->AppendActionItem(std::make_unique<CActionItem>(first));
    EXPECT_EQ(top.GetParent(), &meeting);
    EXPECT_EQ(sub.GetParent(), first);
    EXPECT_EQ(action.GetParent(), second);
    EXPECT_EQ(meeting.GetAgendaItems().back().get(), &top);
    EXPECT_EQ(first->GetSubItems().back().get(), &sub);
    EXPECT_EQ(second->GetActionItems().back().get(), &action);
}

// With nothing current to hold the new item, the meeting first adds a top-level agenda item and
// puts the action or sub-item under it.
TEST(MeetingAdd, WithoutCurrentAgendaAnAgendaItemComesFirst)
{
    CMeeting meeting;
    meeting.AddActionItem();
    ASSERT_EQ(meeting.GetAgendaItems().size(), 1u);
    ASSERT_EQ(meeting.GetAgendaItems()[0]->GetActionItems().size(), 1u);
    EXPECT_EQ(meeting.GetCurrentAction(), meeting.GetAgendaItems()[0]->GetActionItems()[0].get());

    // A second meeting, since the first has a current agenda item by now.
    CMeeting other;
    other.AddSubItem();
    ASSERT_EQ(other.GetAgendaItems().size(), 1u);
    EXPECT_EQ(other.GetCurrentAgenda(), other.GetAgendaItems()[0]->GetSubItems().at(0).get());
}

namespace
{
// Records the outline as text lines: depth, image, label and expansion.
class RecordingOutline : public IOutlineBuilder
{
public:
    // Leaves one line behind, so the test sees that Clear was called, and that it came first.
    void Clear() override { lines.assign(1, "cleared"); }
    Node AddNode(Node parent, const std::string& label, int image, CMinutesItem*) override
    {
        // A null parent marks the root at depth 0; others are one deeper than their parent, which
        // must have been added before, or at() throws.
        const int depth = parent == nullptr ? 0 : depths.at(parent) + 1;
        lines.push_back(std::string(depth, ' ') + std::to_string(image) + " " + label);
        // The node is the line's position counted from 1, so it is not null and cannot be taken
        // for "no parent". "0 M" is the second line and becomes node 2.
        Node node = reinterpret_cast<Node>(lines.size());
        depths[node] = depth;
        return node;
    }
    void SetExpanded(Node node, bool expanded) override
    {
        // Turns the node back into an index, 2 into lines[1], and repeats that line with its sign:
        // "+0 M".
        lines.push_back((expanded ? "+" : "-") + lines[reinterpret_cast<std::size_t>(node) - 1]);
    }

    std::vector<std::string> lines;
    std::map<Node, int> depths;
};
} // namespace

// Images tell the kinds apart: 0 for the meeting, 1 for a top-level item, 2 for a sub-item, 3 for
// an open action and 4 for a completed one.
TEST_F(ItemTree, FillTreeListsSubItemsBeforeActions)
{
    action2->SetCompleted(true);
    sub1->SetExpanded(false);
    RecordingOutline outline;
    meeting.SetTitle("M");
    meeting.FillTree(outline);
    // The expansion of an item is set only after its children have been added, so "+ 1 A" follows
    // a2 and the meeting's own line comes last. The collapsed A.1 shows "-", as do the actions.
    EXPECT_EQ(outline.lines,
              (Strings{"cleared", "0 M", " 1 A", "  2 A.1", "-  2 A.1", "  2 A.2", "+  2 A.2", "  3 a1",
                       "-  3 a1", "  4 a2", "-  4 a2", "+ 1 A", " 1 B", "+ 1 B", "+0 M"}));

    // The next day the open action is overdue and gets a picture of its own; the completed one does not.
    DateTime tomorrow = ClockOverride::At(0, 0);
    // The actions were due on the 15th, when the fixture made them, so the 16th is enough to make
    // a1 overdue. The day of the week is moved along to match.
    tomorrow.day = 16;
    tomorrow.dayOfWeek = 3;
    clock.Set(tomorrow);
    RecordingOutline later;
    // The same meeting is listed again without a change to its items: the overdue picture comes
    // from the clock at the time of the call, so an outline filled earlier keeps the old one.
    meeting.FillTree(later);
    EXPECT_EQ(later.lines[7], "  5 a1");
    EXPECT_EQ(later.lines[9], "  4 a2");
}
} // namespace quorvane
