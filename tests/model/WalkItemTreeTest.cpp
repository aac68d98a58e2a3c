/*
 * Checks a tree walk that is driven by two callbacks. The enter callback makes a sub-item's state
 * from its parent's, and the leave callback gets that state back once everything below the item is
 * done. One test records both callbacks in a single list to pin their order, the other counts them
 * over a very deep chain.
 */
#include "model/WalkItemTree.h"
#include "model/CAgendaItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace quorvane
{
namespace
{
CAgendaItem& AddSub(CAgendaItem& parent, const std::string& title)
{
    // The sub-item learns its parent here and then passes into the parent's ownership, so callers
    // go on with the returned reference.
    auto sub = std::make_unique<CAgendaItem>(&parent);
    sub->SetTitle(title);
    return parent.AppendSubItem(std::move(sub));
}
} // namespace

// Outline order, each item left after all of its sub-items, a sub-item's state made from its parent's.
TEST(WalkItemTree, EntersInOutlineOrderAndLeavesAfterTheSubItems)
{
    CAgendaItem top(nullptr);
    top.SetTitle("1");
    CAgendaItem& first = AddSub(top, "1.1");
    AddSub(first, "1.1.1");
    AddSub(first, "1.1.2");
    AddSub(top, "1.2");

    std::vector<std::string> events;
    quorvane::WalkItemTree(
        static_cast<const CAgendaItem&>(top), std::string("1"),
        [&events](const std::string& parent, const CAgendaItem& sub, std::size_t index)
        {
            // The index counts from 0 within one parent: "1.1.2" is index 1 under the state "1.1".
            const std::string number = parent + "." + std::to_string(index + 1);
            events.push_back("enter " + sub.GetTitle() + " as " + number);
            return number;
        },
        [&events](const CAgendaItem& item, const std::string& number, const std::string* parent) {
            // The top has no parent state, so its pointer is null and prints as "-".
            events.push_back("leave " + item.GetTitle() + " " + number + " under " +
                             (parent ? *parent : "-"));
        });

    EXPECT_EQ(events, (std::vector<std::string>{
                          "enter 1.1 as 1.1", "enter 1.1.1 as 1.1.1", "leave 1.1.1 1.1.1 under 1.1",
                          "enter 1.1.2 as 1.1.2", "leave 1.1.2 1.1.2 under 1.1", "leave 1.1 1.1 under 1",
                          "enter 1.2 as 1.2", "leave 1.2 1.2 under 1", "leave 1 1 under -"}));
}

TEST(WalkItemTree, AChainDeeperThanTheCallStackAllows)
{
    constexpr std::size_t DEPTH = 200000;
    auto top = std::make_unique<CAgendaItem>(nullptr);
    CAgendaItem* item = top.get();
    for (std::size_t level = 0; level < DEPTH; ++level)
        item = &item->AppendSubItem(std::make_unique<CAgendaItem>(item));

    std::size_t deepest = 0;
    std::size_t left = 0;
    quorvane::WalkItemTree(
        *top, std::size_t{0},
        [&deepest](std::size_t depth, CAgendaItem&, std::size_t)
        {
            // The top holds depth 0, so the last of the 200000 sub-items returns 200000.
            deepest = std::max(deepest, depth + 1);
            return depth + 1;
        },
        [&left](CAgendaItem&, std::size_t, const std::size_t*) { ++left; });
    EXPECT_EQ(deepest, DEPTH);
    // One more than DEPTH, because the top is left too although it is not entered.
    EXPECT_EQ(left, DEPTH + 1);
}
} // namespace quorvane
