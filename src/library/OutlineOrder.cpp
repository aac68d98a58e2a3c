/*
 * Flattens a meeting into pointers that the meeting still owns, so the list must not outlive it.
 * With agenda item A, its sub-item B and one action each, the order is meeting, A, B, B's action,
 * A's action.
 */
#include "library/OutlineOrder.h"

#include "model/CMeeting.h"
#include "model/WalkItemTree.h"

namespace quorvane
{
std::vector<const CMinutesItem*> OutlineOrder(const CMeeting& meeting)
{
    std::vector<const CMinutesItem*> order{&meeting};
    for (const auto& top : meeting.GetAgendaItems())
    {
        order.push_back(top.get());
        // An item's actions follow all of its sub-items.
        WalkItemTree(
            *top, 0,
            [&order](int, const CAgendaItem& sub, std::size_t)
            {
                order.push_back(&sub);
                return 0;
            },
            [&order](const CAgendaItem& item, int, const int*)
            {
                for (const auto& action : item.GetActionItems())
                    order.push_back(action.get());
            });
    }
    return order;
}
} // namespace quorvane
