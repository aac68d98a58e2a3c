#include "ClockOverride.h"
#include "MeetingBytes.h"
#include "model/CMeeting.h"

#include <gtest/gtest.h>

namespace
{
constexpr std::size_t DEPTH = 200000;

// The chain's depth below top, and whether every parent pointer is right.
std::size_t ChainDepth(const CAgendaItem& top, bool& parentsRight)
{
    std::size_t depth = 0;
    parentsRight = true;
    const CAgendaItem* item = &top;
    while (!item->m_subItems.empty())
    {
        const CAgendaItem* next = item->m_subItems.front().get();
        parentsRight = parentsRight && next->m_parent == item;
        item = next;
        ++depth;
    }
    return depth;
}

class CountingOutline : public IOutlineBuilder
{
public:
    void Clear() override {}
    Node AddNode(Node, const std::string&, int, CMinutesItem*) override
    {
        return reinterpret_cast<Node>(++nodes);
    }
    void SetExpanded(Node, bool) override {}
    std::size_t nodes = 0;
};
} // namespace

// Every operation that walks sub-items must survive a chain far deeper than the call stack allows.
TEST(DeepNesting, ChainOf200000SubItems)
{
    ClockOverride clock(ClockOverride::At(8, 0));
    CMeeting meeting;
    CAgendaItem* item = meeting.m_agendaItems.emplace_back(std::make_unique<CAgendaItem>(&meeting)).get();
    for (std::size_t i = 0; i < DEPTH; ++i)
        item = item->m_subItems.emplace_back(std::make_unique<CAgendaItem>(item)).get();
    item->m_actionItems.emplace_back(std::make_unique<CActionItem>(item))->m_title = "deepest";

    const std::string bytes = MeetingBytes::Save(meeting);
    CMeeting loaded;
    ASSERT_TRUE(MeetingBytes::Load(loaded, bytes).Ok());
    bool parentsRight = false;
    EXPECT_EQ(ChainDepth(*loaded.m_agendaItems.at(0), parentsRight), DEPTH);
    EXPECT_TRUE(parentsRight);
    EXPECT_EQ(MeetingBytes::Save(loaded), bytes);

    std::unique_ptr<CMinutesItem> copy = loaded.m_agendaItems[0]->Clone();
    EXPECT_EQ(ChainDepth(static_cast<CAgendaItem&>(*copy), parentsRight), DEPTH);
    EXPECT_TRUE(parentsRight);

    CountingOutline outline;
    loaded.FillTree(outline);
    EXPECT_EQ(outline.nodes, DEPTH + 3); // the meeting, the chain and the action

    // A truncated chain fails cleanly and the partly read tree is destroyed.
    const quorvane::Result cut = MeetingBytes::Load(loaded, bytes.substr(0, bytes.size() - 40));
    ASSERT_FALSE(cut.Ok());
    EXPECT_EQ(cut.GetFailure().kind, quorvane::FailureKind::Corrupted);
    EXPECT_TRUE(loaded.m_agendaItems.empty());
}
