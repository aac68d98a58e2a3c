/*
 * Drives the automation object against a recording calendar in place of a mail or calendar
 * program. The fixture's services hold a factory that makes the calendar; each calendar writes the
 * requests it gets to a recorder shared with the test and answers with the outcomes queued there.
 * The tests then compare the recorded requests, the messages shown to the user and the setting
 * that remembers whether the contacts could be reached. They start with connecting and the single
 * shared instance, go on to task and meeting requests, and end with the helpers that turn
 * attendees and assignees into recipients.
 */
#include "MessagingFixture.h"
#include "calendar/ICalendarService.h"
#include "calendar/MeetingRequests.h"
#include "contacts/CVCardContacts.h"
#include "document/SettingNames.h"
#include "model/CActionItem.h"
#include "model/CAgendaItem.h"
#include "model/CMeeting.h"

#include <gmock/gmock.h>

#include <deque>
#include <optional>

namespace quorvane
{
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
// What the recording calendar program was asked, and how it answers.
struct Recorder
{
    std::vector<CalendarRequest> tasks;
    std::vector<CalendarRequest> meetings;
    std::deque<Result> sends; // outcomes of the sends, front first; success when empty
    // While set, each attempt to reach the contacts fails with it; unlike the queued sends it is
    // not used up.
    std::optional<Failure> contactsFailure;
};

// A calendar program that keeps every request it is asked to send.
class RecordingCalendar : public ICalendarService
{
public:
    // The recorder is shared because the automation object owns the calendar and may destroy it
    // before the test looks at the requests.
    explicit RecordingCalendar(std::shared_ptr<Recorder> recorder) : m_recorder(std::move(recorder)) {}

    ResultOf<std::shared_ptr<IContactsFolder>> Contacts() override
    {
        if (m_recorder->contactsFailure)
            return *m_recorder->contactsFailure;
        // Connecting needs a folder object but no cards, so the path need not exist. The explicit
        // conversion to the interface pointer leaves just one conversion to make for the return
        // value.
        return std::shared_ptr<IContactsFolder>(std::make_shared<CVCardContacts>("/nowhere"));
    }
    Result SendTaskRequest(const CalendarRequest& task) override
    {
        // Recorded before the outcome is known, so a request whose sending fails is in the list as
        // well.
        m_recorder->tasks.push_back(task);
        return Next();
    }
    Result SendMeetingRequest(const CalendarRequest& meeting) override
    {
        m_recorder->meetings.push_back(meeting);
        return Next();
    }

private:
    // Uses up one queued outcome for each send, tasks and meetings alike. With a single failure
    // queued, the first send fails and the later ones succeed.
    Result Next()
    {
        if (m_recorder->sends.empty())
            return {};
        const Result outcome = m_recorder->sends.front();
        m_recorder->sends.pop_front();
        return outcome;
    }

    std::shared_ptr<Recorder> m_recorder;
};

// The recipients of each request, in order.
std::vector<std::string> RecipientsOf(const std::vector<CalendarRequest>& requests)
{
    std::vector<std::string> recipients;
    for (const CalendarRequest& request : requests)
        recipients.insert(recipients.end(), request.recipients.begin(), request.recipients.end());
    return recipients;
}

// Counts in starts how often a calendar was asked for, which shows whether the automation object
// tried to connect at all.
class Automation : public MessagingFixture
{
protected:
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    int starts = 0;

    AutomationServices RecordingServices()
    {
        // The services refer to the fixture and its members, so they are good only while the test
        // runs. Each call of the factory makes a new calendar on the same recorder.
        return {settings, user, *this,
                [this]
                {
                    ++starts;
                    return std::make_unique<RecordingCalendar>(recorder);
                }};
    }
};

TEST_F(Automation, ConnectsToTheContactsAndRemembersThatItDid)
{
    COutlookAutomation automation(RecordingServices());
    EXPECT_TRUE(automation.IsAvailable());
    EXPECT_TRUE(automation.GetContacts());
    // Zero records that the contacts were reached, so the next start may connect again.
    EXPECT_EQ(settings.Read(Settings::NO_OUTLOOK), 0);
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(Automation, UnreachableContactsAreReportedAndNotTriedAgainAtTheNextStart)
{
    recorder->contactsFailure = Failure{FailureKind::CannotOpen, "The contacts folder is gone.", "Quorvane"};
    {
        // The inner scope ends the first automation object, as the end of a session would, before
        // the next one is made.
        COutlookAutomation automation(RecordingServices());
        EXPECT_FALSE(automation.IsAvailable());
        EXPECT_FALSE(automation.GetContacts());
    }
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "Could not access Outlook Contacts\nThe contacts folder is gone.");
    EXPECT_EQ(user.messages[0].caption, "Quorvane");
    EXPECT_EQ(settings.Read(Settings::NO_OUTLOOK), 1);

    // The contacts would still fail, but an unchanged count shows that the second object did not
    // even ask for a calendar: the stored 1 was enough.
    const int before = starts;
    COutlookAutomation next(RecordingServices());
    EXPECT_FALSE(next.IsAvailable());
    EXPECT_EQ(starts, before) << "the next start must not try again";
}

TEST_F(Automation, AServerThatCannotBeStartedFailsSilently)
{
    // A factory without a calendar counts as unreachable and is remembered as such, but unlike a
    // failing contacts folder it gives the user no message.
    COutlookAutomation automation({settings, user, *this, [] { return nullptr; }});
    EXPECT_FALSE(automation.IsAvailable());
    EXPECT_FALSE(automation.AssignTask({"ann@example.com"}, "Report", 1000, "notes"));
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(settings.Read(Settings::NO_OUTLOOK), 1);
}

TEST_F(Automation, TheOneInstanceIsMadeOnFirstUseAndGoneAfterDeleting)
{
    EXPECT_EQ(GetOutlookAutomation(), nullptr) << "nothing registered";
    // Registered by address, so this variable has to live until the registration is taken back at
    // the end of the test.
    const AutomationServices services = RecordingServices();
    quorvane::SetAutomationServices(&services);
    COutlookAutomation* first = GetOutlookAutomation();
    ASSERT_NE(first, nullptr);
    // A second call returns the same object and starts nothing, so the count stays at 1 until the
    // instance is deleted.
    EXPECT_EQ(GetOutlookAutomation(), first);
    EXPECT_EQ(starts, 1);
    DeleteOutlookAutomation();
    GetOutlookAutomation();
    EXPECT_EQ(starts, 2);
    // Taking the services away is enough to have no instance, although the second one was never
    // deleted explicitly.
    quorvane::SetAutomationServices(nullptr);
    EXPECT_EQ(GetOutlookAutomation(), nullptr);
}

TEST_F(Automation, OneTaskRequestGoesToEachAddressedRecipientWithThePictureAttached)
{
    COutlookAutomation automation(RecordingServices());
    // The \pict group is what makes the body go along as a file too; the plain notes in the next
    // test get no attachment.
    const std::string body = "{\\rtf1 {\\pict 0102}}";
    EXPECT_TRUE(automation.AssignTask({"ann@example.com ", "SMTP:bob@example.com", "555 1234  (w)"}, "Report",
                                      1000, body, {"uid-1", 3}));

    // The telephone entry gets nothing.
    EXPECT_THAT(RecipientsOf(recorder->tasks), ElementsAre("ann@example.com ", "SMTP:bob@example.com"));
    for (const CalendarRequest& task : recorder->tasks)
    {
        EXPECT_EQ(task.subject, "Report");
        EXPECT_EQ(task.due, 1000);
        EXPECT_EQ(task.body, body);
        EXPECT_EQ(task.uid, "uid-1");
        EXPECT_EQ(task.sequence, 3);
        ASSERT_EQ(task.attachments.size(), 1u);
        EXPECT_EQ(task.attachments[0].name, "Action.doc");
        EXPECT_EQ(task.attachments[0].bytes, body);
    }
    // No Action.doc may be left behind in the temporary folder.
    EXPECT_FALSE(std::filesystem::exists(scratch / "tmp" / "Action.doc"));
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(Automation, ATaskWithoutPictureHasNoAttachmentAndAFailureStopsTheRest)
{
    COutlookAutomation automation(RecordingServices());
    // Only the send to Ann has an outcome queued. One to Bob would succeed, so a single recorded
    // task shows that the failure ended the loop.
    recorder->sends = {Result::Fail(FailureKind::CannotWrite, "The mail program failed.", "Quorvane",
                                    MessageIcon::Warning, "Exit code 7.")};
    EXPECT_FALSE(
        automation.AssignTask({"ann@example.com", "bob@example.com"}, "Report", 1000, "plain notes"));

    ASSERT_EQ(recorder->tasks.size(), 1u);
    EXPECT_THAT(recorder->tasks[0].recipients, ElementsAre("ann@example.com"));
    EXPECT_TRUE(recorder->tasks[0].attachments.empty());
    ASSERT_EQ(user.messages.size(), 1u);
    // The reason follows the text on a line of its own, and the caption names the kind of request,
    // not the one the failure brought along.
    EXPECT_EQ(user.messages[0].text, "The mail program failed.\nExit code 7.");
    EXPECT_EQ(user.messages[0].caption, "Task Creation Failed");
}

TEST_F(Automation, AMeetingRequestAlwaysCarriesTheAgenda)
{
    COutlookAutomation automation(RecordingServices());
    // The file has to exist, since its bytes are compared with the attachment below.
    WriteFile(scratch / "tmp" / "Agenda.doc", "{\\rtf1 agenda}");
    EXPECT_TRUE(automation.SendMeetingRequest("Weekly", "Board Room", 5000, -30, {"555 1234  (w)"},
                                              (scratch / "tmp" / "Agenda.doc").string()));
    ASSERT_EQ(recorder->meetings.size(), 1u);
    const CalendarRequest& meeting = recorder->meetings[0];
    EXPECT_EQ(meeting.subject, "Weekly");
    EXPECT_EQ(meeting.location, "Board Room");
    EXPECT_EQ(meeting.start, 5000);
    // The negative length is passed through unchanged.
    EXPECT_EQ(meeting.durationMinutes, -30);
    EXPECT_EQ(meeting.body, "The Meeting Agenda is attached.");
    // The only invitee has just a telephone number. The meeting is sent all the same, with no
    // recipients, whereas a task skips such an entry.
    EXPECT_TRUE(meeting.recipients.empty());
    ASSERT_EQ(meeting.attachments.size(), 1u);
    EXPECT_EQ(meeting.attachments[0].name, "Agenda.doc");
    EXPECT_EQ(meeting.attachments[0].bytes, "{\\rtf1 agenda}");
    EXPECT_TRUE(user.messages.empty());

    recorder->sends = {Result::Fail(FailureKind::CannotWrite, "no way", "Quorvane")};
    EXPECT_FALSE(automation.SendMeetingRequest("Weekly", "", 5000, 60,
                                               {"ann@example.com", "SMTP:bob@example.com"}, "/x"));
    // A meeting goes out as one request to all its recipients, unlike a task, which is sent to
    // each one separately.
    EXPECT_THAT(recorder->meetings.back().recipients, ElementsAre("ann@example.com", "SMTP:bob@example.com"));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "no way");
    EXPECT_EQ(user.messages[0].caption, "Meeting Creation Failed");
}

TEST_F(Automation, TheActionsAssigneesAndTheMeetingsLengthAreHandedOver)
{
    COutlookAutomation automation(RecordingServices());
    CMeeting meeting;
    meeting.SetAttendees(
        {{"Bob", "bob@example.com ", 1}, {"Jo Bob", "jo@example.com", 1}, {"Ann", "ann@example.com", 1}});
    DateTime start{2026, 3, 0, 2, 10, 0, 0, 0};
    meeting.SetStart(start);
    meeting.SetEnd({2026, 3, 0, 2, 11, 30, 0, 0});
    meeting.SetTitle("Weekly");
    // A name that ends another attendee's name goes with it; Ann without a blank before her is not named.
    const auto names = [&meeting](const std::string& assignee)
    {
        std::vector<std::string> found;
        // The result follows the order of the meeting's attendees, not that of the assignee text,
        // so Bob comes before Jo Bob.
        for (const Attendee& attendee : quorvane::NamedAttendees(meeting, assignee))
            found.push_back(attendee.name);
        return found;
    };
    EXPECT_THAT(names("Jo Bob; "), ElementsAre("Bob", "Jo Bob"));
    // "Jo Bob" stands at the start and "Bob" after a blank, so both count. Ann follows a semicolon
    // directly and does not.
    EXPECT_THAT(names("Jo Bob;Ann;"), ElementsAre("Bob", "Jo Bob"));

    quorvane::InviteAttendees(automation, meeting, "/tmp/Agenda.doc");
    ASSERT_EQ(recorder->meetings.size(), 1u);
    // From 10:00 to 11:30 is 90 minutes.
    EXPECT_EQ(recorder->meetings[0].durationMinutes, 90);
    // The attendee's name goes with the address, so the request can carry it.
    EXPECT_THAT(recorder->meetings[0].recipients, testing::Contains("Jo Bob <jo@example.com>"));

    CAgendaItem agenda(&meeting);
    CActionItem action(&agenda, {2026, 3, 0, 9, 0, 0, 0, 0});
    action.SetTitle("Write it up");
    // Here Ann is at the start of the text, so she is found without a blank before her.
    action.SetAssignee("Ann; ");
    EXPECT_TRUE(quorvane::AssignActionTask(automation, meeting, "", action, user));
    ASSERT_EQ(recorder->tasks.size(), 1u);
    EXPECT_THAT(recorder->tasks[0].recipients, ElementsAre("Ann <ann@example.com>"));
    EXPECT_EQ(recorder->tasks[0].subject, "Write it up");
}

// An assignee without a usable address, wherever in the list, keeps no one else from getting the task,
// and the user learns who was left out.
TEST_F(Automation, EveryAssigneeWithAnAddressGetsTheTaskAndTheOthersAreNamed)
{
    COutlookAutomation automation(RecordingServices());
    const std::vector<Attendee> assignees = {{"Cy", "555 1234  (w)", 1},
                                             {"Dee", "FAX:555 1235", 1},
                                             {"Ann", "ann@example.com ", 1},
                                             {"Eve", "eve@@example.com", 1},
                                             {"Bob", "SMTP:bob@example.com", 1}};
    // True as soon as someone got the task, even though three of the five were left out.
    EXPECT_TRUE(quorvane::AssignTaskTo(automation, assignees, "Report", 1000, "notes", user));
    // The name is put before the address in angle brackets, and for that the trailing blank and
    // the SMTP: prefix are removed.
    EXPECT_THAT(RecipientsOf(recorder->tasks), ElementsAre("Ann <ann@example.com>", "Bob <bob@example.com>"));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text,
              "The task \"Report\" was sent without Cy, Dee, Eve: no e-mail address in \"Contact By\".");

    // Both records are emptied so that the checks below see the second call alone.
    user.messages.clear();
    recorder->tasks.clear();
    // With nobody left to send to, the call fails, records no request and shows its message under
    // the caption of a failed task.
    EXPECT_FALSE(
        quorvane::AssignTaskTo(automation, {assignees[0], assignees[1]}, "Report", 1000, "notes", user));
    EXPECT_TRUE(recorder->tasks.empty());
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text,
              "The task \"Report\" has no recipient with an e-mail address: Cy, Dee has "
              "no e-mail address in \"Contact By\".");
    EXPECT_EQ(user.messages[0].caption, "Task Creation Failed");
}
} // namespace
} // namespace quorvane
