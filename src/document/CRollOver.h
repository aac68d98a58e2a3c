#pragma once

#include <memory>

namespace quorvane
{
class CAgendaItem;
class CMeeting;

// Carries the unfinished action items of an earlier meeting into a new one.
class CRollOver
{
public:
    // Puts a first agenda item "Last Meetings Minutes" into meeting holding copies of the earlier meeting's
    // top-level agenda items that have an unfinished action item anywhere below them, each pruned to the
    // unfinished action items and the sub-items that lead to them. With overrideDetails the new meeting
    // also takes the earlier one's title, place, start and end time (on today's date) and attendees.
    static void Apply(CMeeting& meeting, const CMeeting& earlier, bool overrideDetails);

    // The pruned copy of source: its unfinished action items and, in order, the pruned copies of its
    // sub-items. When anything is copied, copy is filled with source's fields and appended to parentCopy's
    // sub-items, parentCopy being filled first with sourceParent's fields when it is still empty.
    static void CopyUnfinishedBranch(const CAgendaItem* sourceParent, const CAgendaItem& source,
                                     std::unique_ptr<CAgendaItem>& parentCopy,
                                     std::unique_ptr<CAgendaItem>& copy);
};
} // namespace quorvane
