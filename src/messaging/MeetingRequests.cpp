/*
 * Turns a meeting and its action items into meeting and task requests that COutlookAutomation
 * sends. SendTaskRequest and InviteWithAgenda open a CRequestRecord for the meeting's path, take
 * the request's identity from it, send, and save the record only when sending succeeded.
 * Recipients come from the attendees' "Contact By" texts through AttendeeRecipient; a task leaves
 * out assignees without an address and tells the user, while an invitation passes on every
 * attendee.
 */
#include "messaging/MeetingRequests.h"

#include "document/CMinutesExport.h"
#include "document/ITempFolder.h"
#include "document/IUserInteraction.h"
#include "messaging/COutlookAutomation.h"
#include "messaging/CalendarTime.h"
#include "messaging/MailHeader.h"
#include "model/CActionItem.h"
#include "model/CAgendaItem.h"
#include "model/CMeeting.h"

#include <filesystem>

namespace quorvane
{
// The result follows the meeting's attendee order, not the order in the text. For "Ann; Bob;" both
// match, but for "Ann;Bob;" only Ann does, because a later name needs a blank before it.
std::vector<Attendee> NamedAttendees(const CMeeting& meeting, const std::string& assignee)
{
    std::vector<Attendee> named;
    for (const Attendee& attendee : meeting.GetAttendees())
        if (attendee.IsNamedIn(assignee))
            named.push_back(attendee);
    return named;
}

// The attendee's name is added only to a bare address. A text that cannot be parsed, has no
// address or already carries a name goes back exactly as it was typed.
std::string AttendeeRecipient(const Attendee& attendee)
{
    const ResultOf<Mailbox> mailbox = RecipientMailbox(attendee.contactBy);
    if (!mailbox || mailbox.Value().address.empty() || !mailbox.Value().name.empty())
        return attendee.contactBy;
    return RecipientText({attendee.name, mailbox.Value().address});
}

bool AssignTaskTo(COutlookAutomation& automation, const std::vector<Attendee>& assignees,
                  const std::string& subject, std::time_t due, const std::string& body,
                  IUserInteraction& user, const RequestIdentity& identity)
{
    std::vector<std::string> recipients;
    std::string leftOut;
    for (const Attendee& assignee : assignees)
    {
        const ResultOf<Mailbox> mailbox = RecipientMailbox(assignee.contactBy);
        if (mailbox && !mailbox.Value().address.empty())
            recipients.push_back(AttendeeRecipient(assignee));
        else
            leftOut +=
                (leftOut.empty() ? "" : ", ") + (assignee.name.empty() ? assignee.contactBy : assignee.name);
    }
    // Only when every assignee lacks an address does the task stop here; an empty assignee list
    // passes this test and still reaches AssignTask.
    if (recipients.empty() && !leftOut.empty())
    {
        // Told, not a failure: the other actions of a run still go.
        user.ShowMessage("The task \"" + subject + "\" has no recipient with an e-mail address: " + leftOut +
                             " has no e-mail address in \"Contact By\".",
                         "Task Creation Failed", MessageIcon::Warning, IUserInteraction::Buttons::Ok);
        return false;
    }
    if (!automation.AssignTask(recipients, subject, due, body, identity))
        return false;
    if (!leftOut.empty())
        user.ShowMessage("The task \"" + subject + "\" was sent without " + leftOut +
                             ": no e-mail address in \"Contact By\".",
                         "Quorvane", MessageIcon::Warning, IUserInteraction::Buttons::Ok);
    // False for an empty assignee list even though AssignTask succeeded, so SendTaskRequest does
    // not save its record then.
    return !recipients.empty();
}

// Builds the action's position from one-based numbers: the first action of the second sub-item of
// the third agenda item is "3.2/1". The action is found by its address, so it must be the object
// the meeting owns; an equal copy gives an empty text.
std::string ActionPlace(const CMeeting& meeting, const CActionItem& action)
{
    // A lambda cannot call itself by name, so it receives itself as self to go down into
    // sub-items. An empty text means "not in this branch" and lets the search go on.
    const auto find = [&action](const auto& self, const CAgendaItem& item,
                                const std::string& place) -> std::string
    {
        const auto& actions = item.GetActionItems();
        for (std::size_t i = 0; i < actions.size(); ++i)
            if (actions[i].get() == &action)
                return place + "/" + std::to_string(i + 1);
        const auto& subs = item.GetSubItems();
        for (std::size_t i = 0; i < subs.size(); ++i)
            if (std::string found = self(self, *subs[i], place + "." + std::to_string(i + 1)); !found.empty())
                return found;
        return {};
    };
    const auto& items = meeting.GetAgendaItems();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (std::string found = find(find, *items[i], std::to_string(i + 1)); !found.empty())
            return found;
    return {};
}

// The placed action must belong to the meeting, since its position and title give the identity;
// the title, due date and discussion that are sent come from task, which may be another object.
bool SendTaskRequest(COutlookAutomation& automation, const CMeeting& meeting, const std::string& meetingPath,
                     const CActionItem& placed, const CActionItem& task,
                     const std::vector<Attendee>& assignees, IUserInteraction& user)
{
    CRequestRecord record(CRequestRecord::DefaultFolder(), meetingPath);
    const RequestIdentity identity = record.NextTask(ActionPlace(meeting, placed), placed.GetTitle());
    if (!AssignTaskTo(automation, assignees, task.GetTitle(), ToCalendarTime(task.GetDue()),
                      task.GetDiscussion(), user, identity))
        return false;
    // The request is already out at this point, so a record that cannot be saved is shown but does
    // not turn the result into false.
    if (const Result saved = record.Save(); !saved)
        user.ShowFailure(saved.GetFailure());
    return true;
}

bool AssignActionTask(COutlookAutomation& automation, const CMeeting& meeting, const std::string& meetingPath,
                      const CActionItem& action, IUserInteraction& user)
{
    return SendTaskRequest(automation, meeting, meetingPath, action, action,
                           NamedAttendees(meeting, action.GetAssignee()), user);
}

bool InviteAttendees(COutlookAutomation& automation, const CMeeting& meeting, const std::string& agendaPath,
                     const RequestIdentity& identity)
{
    // The end takes the start's date and only the clock time of the meeting's end, so the length
    // is measured within one day: 09:30 to 11:00 gives 5400 seconds, 90 minutes.
    DateTime end = meeting.GetStart();
    end.hour = meeting.GetEnd().hour;
    end.minute = meeting.GetEnd().minute;
    end.second = meeting.GetEnd().second;
    const std::time_t start = ToCalendarTime(meeting.GetStart());
    const auto minutes = static_cast<int>((ToCalendarTime(end) - start) / 60);
    std::vector<std::string> recipients;
    for (const Attendee& attendee : meeting.GetAttendees())
        recipients.push_back(AttendeeRecipient(attendee));
    return automation.SendMeetingRequest(meeting.GetTitle(), meeting.GetLocation(), start, minutes,
                                         recipients, agendaPath, identity);
}

void InviteWithAgenda(COutlookAutomation& automation, const CMeeting& meeting, const std::string& meetingPath,
                      const ISettingsStore& settings, ITempFolder& tempFolder, IUserInteraction& user)
{
    // Without a temporary folder nothing is sent, unlike a failed export below, after which the
    // request still goes with the same agenda path.
    const ResultOf<std::string> folder = tempFolder.Path();
    if (!folder)
        return user.ShowFailure(folder.GetFailure());
    const std::string agenda = (std::filesystem::path(folder.Value()) / "Agenda.doc").string();
    if (const Result exported = CMinutesExport(settings).ToFile(meeting, agenda, false); !exported)
        user.ShowFailure(exported.GetFailure());
    CRequestRecord record(CRequestRecord::DefaultFolder(), meetingPath);
    if (InviteAttendees(automation, meeting, agenda, record.NextMeeting()))
        if (const Result saved = record.Save(); !saved)
            user.ShowFailure(saved.GetFailure());
    // The file may be missing after a failed export, and the error_code overload keeps that from
    // throwing. Removal must come after InviteAttendees, which hands the path to the automation.
    std::error_code ignored;
    std::filesystem::remove(agenda, ignored);
}
} // namespace quorvane
