#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace quorvane
{
// Walks the sub-items under root depth first, in outline order, with a stack of its own, so that no depth
// of nesting can exhaust the call stack. Every item visited carries a state: root's is rootState, a
// sub-item's is what enter(parentState, subItem, index) returns when the walk reaches it (index counts
// from 0 among its siblings). leave(item, state, parentState) runs once every sub-item of item has been
// left; parentState is null for root. Item is CAgendaItem, const or not.
template <class Item, class State, class Enter, class Leave>
void WalkItemTree(Item& root, State rootState, Enter&& enter, Leave&& leave)
{
    struct Frame
    {
        Item* item;
        State state;
        std::size_t nextSub;
    };
    std::vector<Frame> stack;
    stack.push_back(Frame{&root, std::move(rootState), 0});
    while (!stack.empty())
    {
        Frame& top = stack.back();
        const auto& subItems = top.item->GetSubItems();
        if (top.nextSub < subItems.size())
        {
            const std::size_t index = top.nextSub++;
            auto& sub = *subItems[index];
            State state = enter(top.state, sub, index);
            stack.push_back(Frame{&sub, std::move(state), 0}); // top is not used past this point
            continue;
        }
        Frame finished = std::move(top);
        stack.pop_back();
        leave(*finished.item, finished.state, stack.empty() ? nullptr : &stack.back().state);
    }
}
} // namespace quorvane
