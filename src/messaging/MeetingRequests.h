#pragma once

#include <string>
#include <vector>

class CActionItem;
class CMeeting;
class COutlookAutomation;

namespace quorvane
{
// The "Contact By" texts of the attendees an assignee text names, in attendee order: a name counts when
// the text begins with it followed by ";" or holds a blank, the name and ";" anywhere.
std::vector<std::string> AssigneeContacts(const CMeeting& meeting, const std::string& assignee);

// Sends the action as task requests to its assignees: title, due date and discussion.
void AssignActionTask(COutlookAutomation& automation, const CMeeting& meeting, const CActionItem& action);

// Sends the meeting as a meeting request with the agenda file at agendaPath attached: title, place, start,
// length in whole minutes (negative when the end is before the start) and every attendee's contact.
void InviteAttendees(COutlookAutomation& automation, const CMeeting& meeting, const std::string& agendaPath);
} // namespace quorvane
