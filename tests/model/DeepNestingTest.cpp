#include "ClockOverride.h"
#include "MeetingBytes.h"
#include "model/CMeeting.h"

#include <gtest/gtest.h>

namespace quorvane
{
namespace
{
constexpr std::size_t DEPTH = 200000;

// The chain's depth below top, and whether every parent pointer is right.
std::size_t ChainDepth(const CAgendaItem& top, bool& parentsRight)
{
    std::size_t depth = 0;
    parentsRight = true;
    const CAgendaItem* item = &top;
    while (!item->GetSubItems().empty())
    {
        const CAgendaItem* next = item->GetSubItems().front().get();
        parentsRight = parentsRight && next->GetParent() == item;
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
    CAgendaItem* item = &meeting.AppendAgendaItem(std::make_unique<CAgendaItem>(&meeting));
    for (std::size_t i = 0; i < DEPTH; ++i)
        item = &item->AppendSubItem(std::make_unique<CAgendaItem>(item));
    item->AppendActionItem(std::make_unique<CActionItem>(item)).SetTitle("deepest");

    const std::string bytes = MeetingBytes::Save(meeting);
    CMeeting loaded;
    ASSERT_TRUE(MeetingBytes::Load(loaded, bytes).Ok());
    bool parentsRight = false;
    EXPECT_EQ(ChainDepth(*loaded.GetAgendaItems().at(0), parentsRight), DEPTH);
    EXPECT_TRUE(parentsRight);
    EXPECT_EQ(MeetingBytes::Save(loaded), bytes);

    std::unique_ptr<CMinutesItem> copy = loaded.GetAgendaItems()[0]->Clone();
    EXPECT_EQ(ChainDepth(static_cast<CAgendaItem&>(*copy), parentsRight), DEPTH);
    EXPECT_TRUE(parentsRight);

    CountingOutline outline;
    loaded.FillTree(outline);
    EXPECT_EQ(outline.nodes, DEPTH + 3); // the meeting, the chain and the action

    // A truncated chain fails cleanly and the partly read tree is destroyed.
    const Result cut = MeetingBytes::Load(loaded, bytes.substr(0, bytes.size() - 40));
    ASSERT_FALSE(cut.Ok());
    EXPECT_EQ(cut.GetFailure().kind, FailureKind::Corrupted);
    EXPECT_TRUE(loaded.GetAgendaItems().empty());
}
} // namespace quorvane
