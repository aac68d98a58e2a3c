#include "messaging/MeetingRequests.h"

#include "document/CMinutesExport.h"
#include "document/ITempFolder.h"
#include "document/IUserInteraction.h"
#include "messaging/COutlookAutomation.h"
#include "messaging/CalendarTime.h"
#include "model/CActionItem.h"
#include "model/CMeeting.h"

#include <filesystem>

namespace quorvane
{
std::vector<std::string> AssigneeContacts(const CMeeting& meeting, const std::string& assignee)
{
    std::vector<std::string> contacts;
    for (const Attendee& attendee : meeting.GetAttendees())
        if (attendee.IsNamedIn(assignee))
            contacts.push_back(attendee.contactBy);
    return contacts;
}

void AssignActionTask(COutlookAutomation& automation, const CMeeting& meeting, const CActionItem& action)
{
    automation.AssignTask(AssigneeContacts(meeting, action.GetAssignee()), action.GetTitle(),
                          ToCalendarTime(action.GetDue()), action.GetDiscussion());
}

void InviteAttendees(COutlookAutomation& automation, const CMeeting& meeting, const std::string& agendaPath)
{
    DateTime end = meeting.GetStart();
    end.hour = meeting.GetEnd().hour;
    end.minute = meeting.GetEnd().minute;
    end.second = meeting.GetEnd().second;
    const std::time_t start = ToCalendarTime(meeting.GetStart());
    const auto minutes = static_cast<int>((ToCalendarTime(end) - start) / 60);
    std::vector<std::string> recipients;
    for (const Attendee& attendee : meeting.GetAttendees())
        recipients.push_back(attendee.contactBy);
    automation.SendMeetingRequest(meeting.GetTitle(), meeting.GetLocation(), start, minutes, recipients,
                                  agendaPath);
}

void InviteWithAgenda(COutlookAutomation& automation, const CMeeting& meeting, const ISettingsStore& settings,
                      ITempFolder& tempFolder, IUserInteraction& user)
{
    const ResultOf<std::string> folder = tempFolder.Path();
    if (!folder)
        return user.ShowFailure(folder.GetFailure());
    const std::string agenda = (std::filesystem::path(folder.Value()) / "Agenda.doc").string();
    if (const Result exported = CMinutesExport(settings).ToFile(meeting, agenda, false); !exported)
        user.ShowFailure(exported.GetFailure());
    InviteAttendees(automation, meeting, agenda);
    std::error_code ignored;
    std::filesystem::remove(agenda, ignored);
}
} // namespace quorvane
