#include "library/OutlineOrder.h"

#include "model/CMeeting.h"

namespace quorvane
{
std::vector<const CMinutesItem*> OutlineOrder(const CMeeting& meeting)
{
    std::vector<const CMinutesItem*> order{&meeting};
    // An explicit stack, so no depth of nesting exhausts the call stack.
    struct Frame
    {
        const CAgendaItem* item;
        std::size_t nextSub;
    };
    std::vector<Frame> stack;
    for (const auto& top : meeting.GetAgendaItems())
    {
        order.push_back(top.get());
        stack.push_back({top.get(), 0});
        while (!stack.empty())
        {
            Frame& frame = stack.back();
            if (frame.nextSub < frame.item->GetSubItems().size())
            {
                const CAgendaItem* sub = frame.item->GetSubItems()[frame.nextSub++].get();
                order.push_back(sub);
                stack.push_back({sub, 0});
                continue;
            }
            for (const auto& action : frame.item->GetActionItems())
                order.push_back(action.get());
            stack.pop_back();
        }
    }
    return order;
}
} // namespace quorvane
