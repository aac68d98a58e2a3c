/*
 * Passes item fields between the model and the window layer. Single fields go straight through to
 * the item, while a meeting's fields travel as a MeetingHeader that ReadHeader fills and
 * WriteHeader stores back.
 */
#include "ui/ItemAccess.h"

#include "model/CActionItem.h"
#include "model/CMeeting.h"
#include "model/CMinutesItem.h"

namespace quorvane
{
std::string TitleOf(const CMinutesItem& item)
{
    return item.GetTitle();
}

CMinutesItem* ParentOf(const CMinutesItem& item)
{
    return item.GetParent();
}

int ActionPictureOf(const CMinutesItem& action)
{
    // The cast is unchecked, so the caller must pass an action item.
    return static_cast<const CActionItem&>(action).IsCompleted() ? 4 : 3;
}

void SetExpanded(CMinutesItem& item, bool expanded)
{
    item.SetExpanded(expanded);
}

MeetingHeader ReadHeader(const CMeeting& meeting)
{
    MeetingHeader header{
        meeting.GetTitle(), meeting.GetStart(), meeting.GetEnd(), meeting.GetLocation(), {}, {}, {}};
    // One push to each list per attendee keeps index i the same person in all three.
    for (const Attendee& attendee : meeting.GetAttendees())
    {
        header.attendeeNames.push_back(attendee.name);
        header.attendeeContacts.push_back(attendee.contactBy);
        header.attendeePresent.push_back(attendee.present);
    }
    return header;
}

void WriteHeader(CMeeting& meeting, const MeetingHeader& header)
{
    meeting.SetTitle(header.title);
    meeting.SetStart(header.start);
    meeting.SetEnd(header.end);
    meeting.SetLocation(header.location);
    std::vector<Attendee> attendees;
    // The names set the count: with three names and two contacts, the third attendee gets an empty
    // contact, and a missing presence entry counts as 1.
    for (std::size_t i = 0; i < header.attendeeNames.size(); ++i)
        attendees.push_back({header.attendeeNames[i],
                             i < header.attendeeContacts.size() ? header.attendeeContacts[i] : std::string(),
                             i < header.attendeePresent.size() ? header.attendeePresent[i] : 1});
    meeting.SetAttendees(attendees);
}
} // namespace quorvane
