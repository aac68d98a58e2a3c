#include "ui/ItemAccess.h"

#include "model/CActionItem.h"
#include "model/CMeeting.h"
#include "model/CMinutesItem.h"

namespace quorvane
{
std::string TitleOf(const CMinutesItem& item)
{
    return item.m_title;
}

CMinutesItem* ParentOf(const CMinutesItem& item)
{
    return item.m_parent;
}

int ActionPictureOf(const CMinutesItem& action)
{
    return static_cast<const CActionItem&>(action).m_completed ? 4 : 3;
}

void SetExpanded(CMinutesItem& item, bool expanded)
{
    item.m_expanded = expanded;
}

MeetingHeader ReadHeader(const CMeeting& meeting)
{
    return {meeting.m_title,          meeting.m_start,         meeting.m_end,
            meeting.m_location,       meeting.m_attendeeNames, meeting.m_attendeeContacts,
            meeting.m_attendeePresent};
}

void WriteHeader(CMeeting& meeting, const MeetingHeader& header)
{
    meeting.m_title = header.title;
    meeting.m_start = header.start;
    meeting.m_end = header.end;
    meeting.m_location = header.location;
    meeting.m_attendeeNames = header.attendeeNames;
    meeting.m_attendeeContacts = header.attendeeContacts;
    meeting.m_attendeePresent = header.attendeePresent;
}
} // namespace quorvane
