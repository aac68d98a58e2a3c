#include "document/CRollOver.h"

#include "model/CActionItem.h"
#include "model/CAgendaItem.h"
#include "model/CMeeting.h"
#include "model/Clock.h"

#include <utility>
#include <vector>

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
    for (const auto& action : frame.source->m_actionItems)
    {
        if (action->m_completed)
            continue;
        if (frame.copy == nullptr)
            frame.copy = frame.source->CloneWithoutChildren();
        std::unique_ptr<CMinutesItem> actionCopy = action->Clone();
        actionCopy->m_parent = frame.copy.get();
        frame.copy->m_actionItems.emplace_back(static_cast<CActionItem*>(actionCopy.release()));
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
    frame.copy->m_parent = parentCopy.get();
    parentCopy->m_subItems.push_back(std::move(frame.copy));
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
        if (top.nextSub < top.source->m_subItems.size())
        {
            const CAgendaItem* child = top.source->m_subItems[top.nextSub++].get();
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
        meeting.m_title = earlier.m_title;
        meeting.m_location = earlier.m_location;
        const DateTime now = Clock::Now();
        meeting.m_start = now;
        meeting.m_end = now;
        meeting.m_start.hour = earlier.m_start.hour;
        meeting.m_start.minute = earlier.m_start.minute;
        meeting.m_end.hour = earlier.m_end.hour;
        meeting.m_end.minute = earlier.m_end.minute;
        for (DateTime* time : {&meeting.m_start, &meeting.m_end})
        {
            time->second = 0;
            time->millisecond = 0;
        }
        meeting.m_attendeeNames = earlier.m_attendeeNames;
        meeting.m_attendeeContacts = earlier.m_attendeeContacts;
        meeting.m_attendeePresent = earlier.m_attendeePresent;
    }

    auto review = std::make_unique<CAgendaItem>(&meeting);
    review->m_title = "Last Meetings Minutes";
    review->m_description = "Review unfinished action items.";
    for (const auto& item : earlier.m_agendaItems)
    {
        std::unique_ptr<CAgendaItem> copy;
        CopyUnfinishedBranch(nullptr, *item, review, copy);
    }
    meeting.m_agendaItems.insert(meeting.m_agendaItems.begin(), std::move(review));
    meeting.SetCurrentAgenda(nullptr);
}
