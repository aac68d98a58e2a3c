#pragma once

#include <string>
#include <vector>

class CActionItem;
class CMeeting;
class COutlookAutomation;
namespace quorvane
{
class ISettingsStore;
class ITempFolder;
class IUserInteraction;
} // namespace quorvane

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

// "Invite Attendees": exports the agenda as "Agenda.doc" into the private temporary folder (a failed
// export is shown and the request still goes), sends the meeting request with it and removes it again.
void InviteWithAgenda(COutlookAutomation& automation, const CMeeting& meeting, const ISettingsStore& settings,
                      ITempFolder& tempFolder, IUserInteraction& user);
} // namespace quorvane
