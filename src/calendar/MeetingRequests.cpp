/*
 * Turns a meeting and its actions into calendar requests and hands them to the Outlook automation.
 * A task goes to the attendees its assignee text names, a meeting to all its attendees, and both
 * pass through AttendeeRecipient for their recipient texts. SendTaskRequest and InviteWithAgenda
 * keep one order: CRequestRecord gives the identity, the automation sends, and the record is saved
 * only once the send has worked. A record that cannot be saved is shown to the user but does not
 * turn a sent request into a failure.
 */
#include "calendar/MeetingRequests.h"

#include "calendar/COutlookAutomation.h"
#include "calendar/CalendarTime.h"
#include "document/CMinutesExport.h"
#include "document/IUserInteraction.h"
#include "mail/MailHeader.h"
#include "model/CActionItem.h"
#include "model/CAgendaItem.h"
#include "model/CMeeting.h"
#include "platform/ITempFolder.h"

#include <filesystem>

namespace quorvane
{
std::vector<Attendee> NamedAttendees(const CMeeting& meeting, const std::string& assignee)
{
    std::vector<Attendee> named;
    for (const Attendee& attendee : meeting.GetAttendees())
        if (attendee.IsNamedIn(assignee))
            named.push_back(attendee);
    return named;
}

// Only a contact that is a bare mail address is rewritten. One that cannot be parsed, holds no
// address or already carries a name of its own goes out unchanged, so a name typed in the contact
// wins over the attendee's.
std::string AttendeeRecipient(const Attendee& attendee)
{
    const ResultOf<Mailbox> mailbox = RecipientMailbox(attendee.contactBy);
    if (!mailbox || mailbox.Value().address.empty() || !mailbox.Value().name.empty())
        return attendee.contactBy;
    return RecipientText({attendee.name, mailbox.Value().address});
}

// Splits the assignees into recipients and leftOut, the names for the warning; an assignee without
// a name is listed by the contact text. With no assignees at all both stay empty: AssignTask is
// still called, with no recipients, and the result is false whatever it returns.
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
    if (recipients.empty() && !leftOut.empty())
    {
        // Told, not a failure: the other actions of a run still go.
        user.ShowMessage("The task \"" + subject + "\" has no recipient with an e-mail address: " + leftOut +
                             " has no e-mail address in \"Contact By\".",
                         "Task Creation Failed", MessageIcon::Warning, IUserInteraction::Buttons::Ok);
        return false;
    }
    // Must come before the second warning, which tells the user that the task was sent.
    if (!automation.AssignTask(recipients, subject, due, body, identity))
        return false;
    if (!leftOut.empty())
        user.ShowMessage("The task \"" + subject + "\" was sent without " + leftOut +
                             ": no e-mail address in \"Contact By\".",
                         "Quorvane", MessageIcon::Warning, IUserInteraction::Buttons::Ok);
    return !recipients.empty();
}

// The action's place in the outline ("2.1/3": third action of the first sub-item of the second agenda
// item), found by walking up its parents, so neither the depth of nesting nor the size of the meeting
// makes it costly.
std::string ActionPlace(const CMeeting& meeting, const CActionItem& action)
{
    // Finds the item by address, not by content, so two items with equal titles keep different
    // numbers. Positions count from 1; 0 means the list does not hold the item.
    const auto indexOf = [](const auto& list, const CMinutesItem* item) -> std::size_t
    {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].get() == item)
                return i + 1;
        return 0;
    };
    const auto* owner = dynamic_cast<const CAgendaItem*>(action.GetParent());
    if (owner == nullptr)
        return {};
    std::vector<std::size_t> numbers{indexOf(owner->GetActionItems(), &action)};
    // Climbs from the owning agenda item to the meeting and collects numbers from the inside out,
    // the action's own first. A chain that ends before it reaches this meeting gives an empty
    // place.
    for (const CMinutesItem* item = owner; item != nullptr && item != &meeting; item = item->GetParent())
    {
        const CMinutesItem* parent = item->GetParent();
        if (const auto* agenda = dynamic_cast<const CAgendaItem*>(parent))
            numbers.push_back(indexOf(agenda->GetSubItems(), item));
        else if (parent == &meeting)
            numbers.push_back(indexOf(meeting.GetAgendaItems(), item));
        else
            return {};
    }
    std::string place;
    for (auto it = numbers.rbegin() + 1; it != numbers.rend(); ++it)
        place += (place.empty() ? "" : ".") + std::to_string(*it);
    return place + "/" + std::to_string(numbers.front());
}

// placed supplies the identity and task the contents, so an edited copy can be sent under the
// identity of the action it came from. placed has to be the object held by the meeting, because
// ActionPlace looks it up by address.
bool SendTaskRequest(COutlookAutomation& automation, const CMeeting& meeting, const std::string& meetingPath,
                     const CActionItem& placed, const CActionItem& task,
                     const std::vector<Attendee>& assignees, IUserInteraction& user)
{
    CRequestRecord record(CRequestRecord::DefaultFolder(), meetingPath);
    const RequestIdentity identity = record.NextTask(ActionPlace(meeting, placed), placed.GetTitle());
    // Leaving before Save keeps the raised SEQUENCE out of the stored record when nothing was
    // sent.
    if (!AssignTaskTo(automation, assignees, task.GetTitle(), ToCalendarTime(task.GetDue()),
                      task.GetDiscussion(), user, identity))
        return false;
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

// The end takes its date from the start and only its time of day from GetEnd, so the date stored
// in the end has no effect. 14:00 to 15:30 gives 90 minutes, 15:00 to 14:00 gives -60; leftover
// seconds are dropped.
bool InviteAttendees(COutlookAutomation& automation, const CMeeting& meeting, const std::string& agendaPath,
                     const RequestIdentity& identity)
{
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
    const ResultOf<std::string> folder = tempFolder.Path();
    // Without a folder nothing is sent and no identity is drawn.
    if (!folder)
        return user.ShowFailure(folder.GetFailure());
    const std::string agenda = (std::filesystem::path(folder.Value()) / "Agenda.doc").string();
    if (const Result exported = CMinutesExport(settings).ToFile(meeting, agenda, false); !exported)
        user.ShowFailure(exported.GetFailure());
    CRequestRecord record(CRequestRecord::DefaultFolder(), meetingPath);
    if (InviteAttendees(automation, meeting, agenda, record.NextMeeting()))
        if (const Result saved = record.Save(); !saved)
            user.ShowFailure(saved.GetFailure());
    // The agenda is deleted whether or not the request went, so the send must be done with the
    // file when it returns. The error code keeps a failed removal from throwing.
    std::error_code ignored;
    std::filesystem::remove(agenda, ignored);
}
} // namespace quorvane
