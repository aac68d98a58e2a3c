/*
 * Builds pruned copies of an earlier meeting's agenda tree and hangs them under a review item in
 * the new meeting. The walk copies an item's unfinished actions on the way down and attaches the
 * filled copies to their parents on the way up. A copy is made only on demand, so branches without
 * unfinished actions leave no trace.
 */
#include "document/CRollOver.h"

#include "model/CActionItem.h"
#include "model/CAgendaItem.h"
#include "model/CMeeting.h"
#include "model/Clock.h"
#include "model/WalkItemTree.h"

#include <utility>

namespace quorvane
{
namespace
{
// One agenda item of the branch being walked: its copy, made once it has something unfinished to hold.
struct BranchCopy
{
    // Borrowed from the earlier meeting, which must outlive the walk.
    const CAgendaItem* source;
    std::unique_ptr<CAgendaItem> copy;
};

void CopyUnfinishedActions(BranchCopy& branch)
{
    for (const auto& action : branch.source->GetActionItems())
    {
        if (action->IsCompleted())
            continue;
        // The first unfinished action creates the copy; an item whose actions are all completed
        // stays null here and may still be filled by a sub-item later.
        if (branch.copy == nullptr)
            branch.copy = branch.source->CloneWithoutChildren();
        branch.copy->AppendActionItem(action->CloneAction());
    }
}

// Hangs a filled copy below the parent copy, filling that first from the source's parent when needed.
void AttachToParent(BranchCopy& branch, const CAgendaItem* sourceParent,
                    std::unique_ptr<CAgendaItem>& parentCopy)
{
    if (branch.copy == nullptr)
        return;
    if (parentCopy == nullptr)
    {
        // No parent to copy from: the branch keeps its copy, and CopyUnfinishedBranch hands it to
        // its caller.
        if (sourceParent == nullptr)
            return;
        parentCopy = sourceParent->CloneWithoutChildren();
    }
    parentCopy->AppendSubItem(std::move(branch.copy));
}
} // namespace

void CRollOver::CopyUnfinishedBranch(const CAgendaItem* sourceParent, const CAgendaItem& source,
                                     std::unique_ptr<CAgendaItem>& parentCopy,
                                     std::unique_ptr<CAgendaItem>& copy)
{
    BranchCopy root{&source, std::move(copy)};
    CopyUnfinishedActions(root);
    // Relies on sub-items being left before their parent: leaving an item moves its copy away, so
    // anything attached afterwards would be lost.
    WalkItemTree(
        source, std::move(root),
        [](const BranchCopy&, const CAgendaItem& sub, std::size_t)
        {
            BranchCopy branch{&sub, nullptr};
            CopyUnfinishedActions(branch);
            return branch;
        },
        [sourceParent, &parentCopy, &copy](const CAgendaItem&, BranchCopy& branch, BranchCopy* parent)
        {
            if (parent != nullptr)
            {
                // May create the parent's copy, so an item without unfinished actions of its own
                // survives when one below it has some.
                AttachToParent(branch, parent->source, parent->copy);
                return;
            }
            AttachToParent(branch, sourceParent, parentCopy);
            copy = std::move(branch.copy); // still set only when there was no parent copy to hang it on
        });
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
            // An earlier start of 3 March 14:30, rolled over on 10 March, becomes 10 March
            // 14:30:00.000.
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

    // Goes into the meeting even when nothing is unfinished, then without sub-items. Being
    // non-null, it also makes each top-level copy end up below it, and the local copy comes back
    // empty.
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
