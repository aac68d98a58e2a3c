#include "TasksCommand.h"

#include "RequestRun.h"
#include "messaging/MeetingRequests.h"
#include "model/CActionItem.h"
#include "model/CMeeting.h"

#include <vector>

namespace
{
// Sends the unfinished actions of the agenda item and of its sub-items, in outline order; stops at the
// first failure. The sub-items wait on a stack of their own, so no depth of nesting exhausts the call
// stack.
void AssignActions(RequestRun& run, const CMeeting& meeting, const CAgendaItem& top)
{
    std::vector<const CAgendaItem*> pending{&top};
    while (!pending.empty() && run.Outcome())
    {
        const CAgendaItem& item = *pending.back();
        pending.pop_back();
        for (const std::unique_ptr<CActionItem>& action : item.GetActionItems())
            if (run.Outcome() && !action->IsCompleted())
                quorvane::AssignActionTask(run.Automation(), meeting, *action);
        for (auto sub = item.GetSubItems().rbegin(); sub != item.GetSubItems().rend(); ++sub)
            pending.push_back(sub->get());
    }
}
} // namespace

quorvane::Result TasksCommand::Run(const CommandLine& line)
{
    const quorvane::ResultOf<std::unique_ptr<CMeeting>> meeting = RequestRun::ReadMeeting(line.Positional(0));
    if (!meeting)
        return meeting.Outcome();
    RequestRun run(line.Positional(1));
    for (const std::unique_ptr<CAgendaItem>& item : meeting.Value()->GetAgendaItems())
        AssignActions(run, *meeting.Value(), *item);
    return run.Outcome();
}
