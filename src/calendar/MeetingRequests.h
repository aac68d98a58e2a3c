#pragma once

#include "calendar/CRequestRecord.h"
#include "model/Attendee.h"

#include <ctime>
#include <string>
#include <vector>

namespace quorvane
{
class CActionItem;
class CMeeting;
class COutlookAutomation;
class ISettingsStore;
class ITempFolder;
class IUserInteraction;

// The attendees an assignee text names, in attendee order: a name counts when the text begins with it
// followed by ";" or holds a blank, the name and ";" anywhere.
std::vector<Attendee> NamedAttendees(const CMeeting& meeting, const std::string& assignee);

// The recipient text of an attendee: "Name <address>" when the contact holds a mail address, so the
// request carries the name; otherwise the contact as it is.
std::string AttendeeRecipient(const Attendee& attendee);

// Sends a task request to every assignee whose contact holds a mail address and tells the user, by name,
// which assignees were left out for having none. False when nothing could be sent.
bool AssignTaskTo(COutlookAutomation& automation, const std::vector<Attendee>& assignees,
                  const std::string& subject, std::time_t due, const std::string& body,
                  IUserInteraction& user, const RequestIdentity& identity = {});

// Where an action stands in the meeting's outline ("2.1/3": the second agenda item's first sub-item, its
// third action); empty for an action that is not in the meeting.
std::string ActionPlace(const CMeeting& meeting, const CActionItem& action);

// "Assign Task": the fields of the task (title, due date, discussion) to the assignees, as a task request
// the calendars know again by the meeting file and the action's place in it (placed).
bool SendTaskRequest(COutlookAutomation& automation, const CMeeting& meeting, const std::string& meetingPath,
                     const CActionItem& placed, const CActionItem& task,
                     const std::vector<Attendee>& assignees, IUserInteraction& user);

// Sends the action as task requests to its assignees: title, due date and discussion.
bool AssignActionTask(COutlookAutomation& automation, const CMeeting& meeting, const std::string& meetingPath,
                      const CActionItem& action, IUserInteraction& user);

// Sends the meeting as a meeting request with the agenda file at agendaPath attached: title, place, start,
// length in whole minutes (negative when the end is before the start) and every attendee's contact.
bool InviteAttendees(COutlookAutomation& automation, const CMeeting& meeting, const std::string& agendaPath,
                     const RequestIdentity& identity = {});

// "Invite Attendees": exports the agenda as "Agenda.doc" into the private temporary folder (a failed
// export is shown and the request still goes), sends the meeting request with it, under the UID of the
// meeting file's requests, and removes it again.
void InviteWithAgenda(COutlookAutomation& automation, const CMeeting& meeting, const std::string& meetingPath,
                      const ISettingsStore& settings, ITempFolder& tempFolder, IUserInteraction& user);
} // namespace quorvane
