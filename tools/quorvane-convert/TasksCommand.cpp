#include "TasksCommand.h"

#include "RequestRun.h"
#include "calendar/MeetingRequests.h"
#include "model/CActionItem.h"
#include "model/CMeeting.h"

#include <iostream>
#include <vector>

namespace quorvane
{
namespace
{
// What one run did: the unfinished actions met and how many of them went out.
struct TaskCount
{
    int unfinished = 0;
    int sent = 0;
};

// Sends the unfinished actions of the agenda item and of its sub-items, in outline order; stops at the
// first failure. An action none of whose assignees has an address is told and skipped. The sub-items wait
// on a stack of their own, so no depth of nesting exhausts the call stack.
void AssignActions(RequestRun& run, const CMeeting& meeting, const std::string& path, const CAgendaItem& top,
                   TaskCount& count)
{
    std::vector<const CAgendaItem*> pending{&top};
    while (!pending.empty() && run.Outcome())
    {
        const CAgendaItem& item = *pending.back();
        pending.pop_back();
        for (const std::unique_ptr<CActionItem>& action : item.GetActionItems())
        {
            if (!run.Outcome() || action->IsCompleted())
                continue;
            ++count.unfinished;
            if (AssignActionTask(run.Automation(), meeting, path, *action, run.User()))
                ++count.sent;
        }
        for (auto sub = item.GetSubItems().rbegin(); sub != item.GetSubItems().rend(); ++sub)
            pending.push_back(sub->get());
    }
}
} // namespace

Result TasksCommand::Run(const CommandLine& line)
{
    const std::string& path = line.Positional(0);
    const ResultOf<std::unique_ptr<CMeeting>> meeting = RequestRun::ReadMeeting(path);
    if (!meeting)
        return meeting.Outcome();
    RequestRun run(line.Positional(1));
    TaskCount count;
    for (const std::unique_ptr<CAgendaItem>& item : meeting.Value()->GetAgendaItems())
        AssignActions(run, *meeting.Value(), path, *item, count);
    if (run.Outcome() && count.sent == 0)
        std::cerr << (count.unfinished == 0
                          ? "No task request was written: the meeting has no unfinished action item.\n"
                          : "No task request was written: no unfinished action item is assigned to an "
                            "attendee with an e-mail address.\n");
    return run.Outcome();
}
} // namespace quorvane
