#include "ClockOverride.h"
#include "model/CMeeting.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{
// Makes an agenda item in a list of the meeting or of another agenda item.
CAgendaItem* AddSub(CAgendaItem& parent, const std::string& title)
{
    auto* item = parent.m_subItems.emplace_back(std::make_unique<CAgendaItem>(&parent)).get();
    item->m_title = title;
    return item;
}

CActionItem* AddAction(CAgendaItem& parent, const std::string& title)
{
    auto* item = parent.m_actionItems.emplace_back(std::make_unique<CActionItem>(&parent)).get();
    item->m_title = title;
    return item;
}

CAgendaItem* AddTop(CMeeting& meeting, const std::string& title)
{
    auto* item = meeting.m_agendaItems.emplace_back(std::make_unique<CAgendaItem>(&meeting)).get();
    item->m_title = title;
    return item;
}

template <class T> std::vector<std::string> Titles(const std::vector<std::unique_ptr<T>>& list)
{
    std::vector<std::string> titles;
    for (const auto& item : list)
        titles.push_back(item->m_title);
    return titles;
}

using Strings = std::vector<std::string>;
} // namespace

TEST(MeetingTimes, StartAtNextHalfHourAndEndThirtyMinutesLater)
{
    struct Case
    {
        int hour, minute;
        int startHour, startMinute, endHour, endMinute;
    };
    const Case cases[] = {
        {9, 10, 9, 30, 10, 0}, {9, 45, 10, 0, 10, 30}, {9, 30, 10, 0, 10, 30},
        {9, 0, 9, 30, 10, 0},  {23, 10, 23, 30, 0, 0}, {23, 40, 0, 0, 0, 30},
    };
    for (const Case& c : cases)
    {
        ClockOverride clock(ClockOverride::At(c.hour, c.minute, 17, 250));
        CMeeting meeting;
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        EXPECT_EQ(meeting.m_start.hour, c.startHour);
        EXPECT_EQ(meeting.m_start.minute, c.startMinute);
        EXPECT_EQ(meeting.m_start.second, 0);
        EXPECT_EQ(meeting.m_start.millisecond, 0);
        EXPECT_EQ(meeting.m_end.hour, c.endHour);
        EXPECT_EQ(meeting.m_end.minute, c.endMinute);
        // Same date even when the hour wrapped past midnight.
        EXPECT_EQ(meeting.m_start.day, 15);
        EXPECT_EQ(meeting.m_start.dayOfWeek, 2);
        EXPECT_FALSE(meeting.m_expanded);
        EXPECT_EQ(meeting.m_parent, nullptr);
    }
}

TEST(ItemDefaults, NewItemsAreExpandedAndActionsDueNow)
{
    const DateTime now = ClockOverride::At(14, 7, 33, 512);
    ClockOverride clock(now);
    CMeeting meeting;
    CAgendaItem agenda(&meeting);
    CActionItem action(&agenda);
    EXPECT_TRUE(agenda.m_expanded);
    EXPECT_EQ(agenda.m_reserved, 15);
    EXPECT_FALSE(agenda.m_pageBreakBefore);
    EXPECT_EQ(agenda.m_parent, &meeting);
    EXPECT_TRUE(action.m_expanded);
    EXPECT_EQ(action.m_due, now);
    EXPECT_FALSE(action.m_completed);
    EXPECT_EQ(meeting.GetTypeTag(), "zulMeeting");
    EXPECT_EQ(agenda.GetTypeTag(), "zulAgendaItem");
    EXPECT_EQ(action.GetTypeTag(), "zulActionItem");
}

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

    ClockOverride clock{ClockOverride::At(9, 10)};
    CMeeting meeting;
    CAgendaItem* first;
    CAgendaItem* second;
    CAgendaItem* sub1;
    CAgendaItem* sub2;
    CActionItem* action1;
    CActionItem* action2;
};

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
    CAgendaItem loose(nullptr);
    EXPECT_EQ(loose.GetNextSibling(), nullptr);
}

TEST_F(ItemTree, InsertChildPlacesEachKindInItsOwnList)
{
    auto newAction = std::make_unique<CActionItem>(nullptr);
    newAction->m_title = "front";
    EXPECT_EQ(first->InsertChild(std::move(newAction), nullptr), nullptr);
    EXPECT_EQ(Titles(first->m_actionItems), (Strings{"front", "a1", "a2"}));

    auto newSub = std::make_unique<CAgendaItem>(nullptr);
    newSub->m_title = "first sub";
    EXPECT_EQ(first->InsertChild(std::move(newSub), action2), nullptr);
    EXPECT_EQ(Titles(first->m_subItems), (Strings{"first sub", "A.1", "A.2"}));
    EXPECT_EQ(first->m_subItems.front()->m_parent, first);

    auto behind = std::make_unique<CAgendaItem>(nullptr);
    behind->m_title = "behind";
    EXPECT_EQ(first->InsertChild(std::move(behind), sub1), nullptr);
    EXPECT_EQ(Titles(first->m_subItems), (Strings{"first sub", "A.1", "behind", "A.2"}));

    // An anchor from another list: nothing is inserted, the child comes back with its parent set.
    auto stray = std::make_unique<CAgendaItem>(nullptr);
    std::unique_ptr<CMinutesItem> back = first->InsertChild(std::move(stray), second);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_parent, first);
    EXPECT_EQ(first->m_subItems.size(), 4u);
}

TEST_F(ItemTree, InsertChildOnActionGoesBehindItInTheAgendaItem)
{
    auto newAction = std::make_unique<CActionItem>(nullptr);
    newAction->m_title = "after a1";
    EXPECT_EQ(action1->InsertChild(std::move(newAction), nullptr), nullptr);
    EXPECT_EQ(Titles(first->m_actionItems), (Strings{"a1", "after a1", "a2"}));
    EXPECT_EQ(first->m_actionItems[1]->m_parent, first);
}

TEST_F(ItemTree, MeetingRefusesActionItemsAndSaysWhy)
{
    auto newAction = std::make_unique<CActionItem>(nullptr);
    const quorvane::Result held = CMeeting::CanHold(*newAction);
    ASSERT_FALSE(held.Ok());
    EXPECT_EQ(held.GetFailure().text, "Cannot Paste an Action in a Meeting.\nChoose an Agenda Item");
    EXPECT_EQ(held.GetFailure().caption, "Pellimore");
    std::unique_ptr<CMinutesItem> back = meeting.InsertChild(std::move(newAction), nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Titles(meeting.m_agendaItems), (Strings{"A", "B"}));

    auto agenda = std::make_unique<CAgendaItem>(nullptr);
    agenda->m_title = "between";
    EXPECT_TRUE(CMeeting::CanHold(*agenda).Ok());
    EXPECT_EQ(meeting.InsertChild(std::move(agenda), first), nullptr);
    EXPECT_EQ(Titles(meeting.m_agendaItems), (Strings{"A", "between", "B"}));
    EXPECT_EQ(meeting.m_agendaItems[1]->m_parent, &meeting);
}

TEST_F(ItemTree, MovesStayInsideTheirList)
{
    first->MoveChildUp(sub1);
    first->MoveChildDown(action2);
    first->MoveChildUp(action1); // first action: sub-items are not its siblings
    EXPECT_EQ(Titles(first->m_subItems), (Strings{"A.1", "A.2"}));
    EXPECT_EQ(Titles(first->m_actionItems), (Strings{"a1", "a2"}));

    first->MoveChildDown(sub1);
    first->MoveChildUp(action2);
    meeting.MoveChildUp(second);
    EXPECT_EQ(Titles(first->m_subItems), (Strings{"A.2", "A.1"}));
    EXPECT_EQ(Titles(first->m_actionItems), (Strings{"a2", "a1"}));
    EXPECT_EQ(Titles(meeting.m_agendaItems), (Strings{"B", "A"}));
    EXPECT_EQ(sub1->m_parent, first);
}

TEST_F(ItemTree, RemoveChildDestroysOnlyWhatItHolds)
{
    first->RemoveChild(second); // not in its lists
    meeting.RemoveChild(sub1);  // not a top-level item
    EXPECT_EQ(meeting.m_agendaItems.size(), 2u);
    EXPECT_EQ(first->m_subItems.size(), 2u);
    first->RemoveChild(action1);
    first->RemoveChild(sub2);
    meeting.RemoveChild(second);
    EXPECT_EQ(Titles(first->m_actionItems), (Strings{"a2"}));
    EXPECT_EQ(Titles(first->m_subItems), (Strings{"A.1"}));
    EXPECT_EQ(Titles(meeting.m_agendaItems), (Strings{"A"}));
}

TEST_F(ItemTree, CloneIsDeepAndExpanded)
{
    first->m_expanded = false;
    first->m_speaker = "Ann";
    first->m_reserved = 42;
    first->m_description = "why";
    first->m_pageBreakBefore = true;
    first->m_discussion = std::string("{\\rtf1 x}\0y", 11);
    sub1->m_expanded = false;
    AddSub(*sub1, "A.1.1");
    action2->m_completed = true;
    action2->m_assignee = "Bo";

    std::unique_ptr<CMinutesItem> copy = first->Clone();
    auto* agenda = static_cast<CAgendaItem*>(copy.get());
    EXPECT_TRUE(agenda->m_expanded);
    EXPECT_EQ(agenda->m_parent, &meeting);
    EXPECT_EQ(agenda->m_speaker, "Ann");
    EXPECT_EQ(agenda->m_reserved, 42);
    EXPECT_EQ(agenda->m_description, "why");
    EXPECT_TRUE(agenda->m_pageBreakBefore);
    EXPECT_EQ(agenda->m_discussion, first->m_discussion);
    ASSERT_EQ(Titles(agenda->m_subItems), (Strings{"A.1", "A.2"}));
    EXPECT_TRUE(agenda->m_subItems[0]->m_expanded);
    EXPECT_EQ(agenda->m_subItems[0]->m_parent, agenda);
    ASSERT_EQ(Titles(agenda->m_subItems[0]->m_subItems), (Strings{"A.1.1"}));
    EXPECT_EQ(agenda->m_subItems[0]->m_subItems[0]->m_parent, agenda->m_subItems[0].get());
    ASSERT_EQ(Titles(agenda->m_actionItems), (Strings{"a1", "a2"}));
    EXPECT_EQ(agenda->m_actionItems[1]->m_parent, agenda);
    EXPECT_TRUE(agenda->m_actionItems[1]->m_completed);
    EXPECT_EQ(agenda->m_actionItems[1]->m_assignee, "Bo");
    EXPECT_NE(agenda->m_actionItems[1].get(), action2);

    EXPECT_TRUE(first->CloneWithoutChildren()->m_subItems.empty());
    EXPECT_EQ(meeting.Clone(), nullptr);
}

TEST_F(ItemTree, AddOperationsFollowTheAnchorAndCurrentItem)
{
    meeting.AddAgendaItem(sub1);
    EXPECT_EQ(Titles(first->m_subItems), (Strings{"A.1", "", "A.2"}));
    EXPECT_EQ(meeting.GetCurrentAgenda(), first->m_subItems[1].get());
    EXPECT_EQ(meeting.GetCurrentAgenda()->m_parent, first);

    meeting.AddAgendaItem(action1); // an action anchor: first among the sub-items
    EXPECT_EQ(first->m_subItems.front().get(), meeting.GetCurrentAgenda());

    meeting.AddAgendaItem(first); // a top-level anchor: end of the agenda
    EXPECT_EQ(meeting.m_agendaItems.back().get(), meeting.GetCurrentAgenda());
    EXPECT_EQ(meeting.m_agendaItems.size(), 3u);

    meeting.SetCurrentAgenda(second);
    meeting.AddActionItem();
    EXPECT_EQ(meeting.GetCurrentAction(), second->m_actionItems.back().get());
    EXPECT_EQ(meeting.GetCurrentAgenda(), second);
    meeting.AddSubItem();
    EXPECT_EQ(meeting.GetCurrentAction(), nullptr);
    EXPECT_EQ(meeting.GetCurrentAgenda(), second->m_subItems.back().get());

    meeting.SetCurrentAction(action2);
    EXPECT_EQ(meeting.GetCurrentAgenda(), first);
    meeting.SetCurrentAgenda(nullptr);
    EXPECT_EQ(meeting.GetCurrentAction(), nullptr);
}

TEST(MeetingAdd, WithoutCurrentAgendaAnAgendaItemComesFirst)
{
    CMeeting meeting;
    meeting.AddActionItem();
    ASSERT_EQ(meeting.m_agendaItems.size(), 1u);
    ASSERT_EQ(meeting.m_agendaItems[0]->m_actionItems.size(), 1u);
    EXPECT_EQ(meeting.GetCurrentAction(), meeting.m_agendaItems[0]->m_actionItems[0].get());

    CMeeting other;
    other.AddSubItem();
    ASSERT_EQ(other.m_agendaItems.size(), 1u);
    EXPECT_EQ(other.GetCurrentAgenda(), other.m_agendaItems[0]->m_subItems.at(0).get());
}

namespace
{
// Records the outline as text lines: depth, image, label and expansion.
class RecordingOutline : public IOutlineBuilder
{
public:
    void Clear() override { lines.assign(1, "cleared"); }
    Node AddNode(Node parent, const std::string& label, int image, CMinutesItem*) override
    {
        const int depth = parent == nullptr ? 0 : depths.at(parent) + 1;
        lines.push_back(std::string(depth, ' ') + std::to_string(image) + " " + label);
        Node node = reinterpret_cast<Node>(lines.size());
        depths[node] = depth;
        return node;
    }
    void SetExpanded(Node node, bool expanded) override
    {
        lines.push_back((expanded ? "+" : "-") + lines[reinterpret_cast<std::size_t>(node) - 1]);
    }

    std::vector<std::string> lines;
    std::map<Node, int> depths;
};
} // namespace

TEST_F(ItemTree, FillTreeListsSubItemsBeforeActions)
{
    action2->m_completed = true;
    sub1->m_expanded = false;
    RecordingOutline outline;
    meeting.m_title = "M";
    meeting.FillTree(outline);
    EXPECT_EQ(outline.lines,
              (Strings{"cleared", "0 M", " 1 A", "  2 A.1", "-  2 A.1", "  2 A.2", "+  2 A.2", "  3 a1",
                       "-  3 a1", "  4 a2", "-  4 a2", "+ 1 A", " 1 B", "+ 1 B", "+0 M"}));
}
