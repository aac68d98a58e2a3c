#include "document/CRollOver.h"

#include "model/CActionItem.h"
#include "model/CAgendaItem.h"
#include "model/CMeeting.h"
#include "model/Clock.h"

#include <utility>
#include <vector>

namespace quorvane
{
namespace
{
// One agenda item of the branch being walked; the walk keeps its own stack so that no depth of nesting
// can exhaust the call stack.
struct Frame
{
    const CAgendaItem* sourceParent;
    const CAgendaItem* source;
    std::size_t parentFrame; // index of the frame whose copy is this one's parent copy
    std::unique_ptr<CAgendaItem> copy;
    std::size_t nextSub = 0;
};

void CopyUnfinishedActions(Frame& frame)
{
    for (const auto& action : frame.source->GetActionItems())
    {
        if (action->IsCompleted())
            continue;
        if (frame.copy == nullptr)
            frame.copy = frame.source->CloneWithoutChildren();
        frame.copy->AppendActionItem(action->CloneAction());
    }
}

// Hangs a filled copy below the parent copy, filling that first from the source's parent when needed.
void AttachToParent(Frame& frame, std::unique_ptr<CAgendaItem>& parentCopy)
{
    if (frame.copy == nullptr)
        return;
    if (parentCopy == nullptr)
    {
        if (frame.sourceParent == nullptr)
            return;
        parentCopy = frame.sourceParent->CloneWithoutChildren();
    }
    parentCopy->AppendSubItem(std::move(frame.copy));
}
} // namespace

void CRollOver::CopyUnfinishedBranch(const CAgendaItem* sourceParent, const CAgendaItem& source,
                                     std::unique_ptr<CAgendaItem>& parentCopy,
                                     std::unique_ptr<CAgendaItem>& copy)
{
    std::vector<Frame> stack;
    stack.push_back({sourceParent, &source, 0, std::move(copy)});
    CopyUnfinishedActions(stack.back());
    while (true)
    {
        Frame& top = stack.back();
        if (top.nextSub < top.source->GetSubItems().size())
        {
            const CAgendaItem* child = top.source->GetSubItems()[top.nextSub++].get();
            stack.push_back({top.source, child, stack.size() - 1, nullptr});
            CopyUnfinishedActions(stack.back());
            continue;
        }
        if (stack.size() == 1)
            break;
        Frame finished = std::move(stack.back());
        stack.pop_back();
        AttachToParent(finished, stack[finished.parentFrame].copy);
    }
    AttachToParent(stack.front(), parentCopy);
    copy = std::move(stack.front().copy); // still set only when there was no parent copy to hang it on
}

void CRollOver::Apply(CMeeting& meeting, const CMeeting& earlier, bool overrideDetails)
{
    if (overrideDetails)
    {
        meeting.SetTitle(earlier.GetTitle());
        meeting.SetLocation(earlier.GetLocation());
        // Today, at the earlier meeting's hour and minute.
        const DateTime now = Clock::Now();
        const auto todayAt = [&now](const DateTime& time)
        {
            DateTime today = now;
            today.hour = time.hour;
            today.minute = time.minute;
            today.second = 0;
            today.millisecond = 0;
            return today;
        };
        meeting.SetStart(todayAt(earlier.GetStart()));
        meeting.SetEnd(todayAt(earlier.GetEnd()));
        meeting.SetAttendees(earlier.GetAttendees());
    }

    auto review = std::make_unique<CAgendaItem>(&meeting);
    review->SetTitle("Last Meetings Minutes");
    review->SetDescription("Review unfinished action items.");
    for (const auto& item : earlier.GetAgendaItems())
    {
        std::unique_ptr<CAgendaItem> copy;
        CopyUnfinishedBranch(nullptr, *item, review, copy);
    }
    meeting.InsertChild(std::move(review), nullptr);
    meeting.SetCurrentAgenda(nullptr);
}
} // namespace quorvane
