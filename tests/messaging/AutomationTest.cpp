#include "MessagingFixture.h"
#include "messaging/MeetingRequests.h"
#include "model/CActionItem.h"
#include "model/CAgendaItem.h"
#include "model/CMeeting.h"

#include <gmock/gmock.h>

#include <deque>
#include <set>

using quorvane::CallKind;
using quorvane::DispatchStatus;
using quorvane::DispatchValue;
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
// What the recording server was asked, and how it answers Send.
struct Recorder
{
    std::vector<std::string> calls;
    std::set<std::string> missing;    // member names the server does not know
    std::deque<DispatchStatus> sends; // outcomes of Send, front first; success when empty
    std::string attachmentAtAdd;      // the attachment file's bytes when it was added
};

std::string Show(const DispatchValue& value)
{
    if (const auto* number = std::get_if<std::int32_t>(&value))
        return std::to_string(*number);
    if (const auto* text = std::get_if<std::string>(&value))
        return '"' + *text + '"';
    if (const auto* date = std::get_if<quorvane::DispatchDate>(&value))
        return "date " + std::to_string(date->seconds);
    return "?";
}

// A server that answers every member it knows and writes each call down as "Object.Member(args)" or
// "Object.Member = value".
class RecordingObject : public quorvane::IDispatchObject
{
public:
    RecordingObject(std::string name, std::shared_ptr<Recorder> recorder)
        : m_name(std::move(name)), m_recorder(std::move(recorder))
    {
    }

    std::optional<int> GetIdOfName(const std::string& name) const override
    {
        if (m_recorder->missing.contains(name))
            return std::nullopt;
        m_names.push_back(name);
        return static_cast<int>(m_names.size() - 1);
    }

    DispatchStatus Invoke(int member, CallKind kind, const std::vector<DispatchValue>& args,
                          DispatchValue& result) override
    {
        const std::string& name = m_names[static_cast<std::size_t>(member)];
        std::string call = m_name + "." + name;
        if (kind == CallKind::PropertyPut)
            call += " = " + Show(args.at(0));
        else
        {
            call += "(";
            for (std::size_t i = 0; i < args.size(); ++i)
                call += (i ? ", " : "") + Show(args[i]);
            call += ")";
        }
        m_recorder->calls.push_back(call);
        static const std::map<std::string, std::string> CHILDREN = {
            {"GetNameSpace", "NameSpace"}, {"GetDefaultFolder", "Folder"}, {"Items", "Items"},
            {"CreateItem", "Item"},        {"Recipients", "Recipients"},   {"Attachments", "Attachments"},
            {"Add", "Recipient"}};
        if (name == "Add" && m_name == "Attachments")
            m_recorder->attachmentAtAdd = MessagingFixture::ReadFile(std::get<std::string>(args.at(0)));
        else if (CHILDREN.contains(name))
            result = std::make_shared<RecordingObject>(CHILDREN.at(name), m_recorder);
        if (name == "Send" && !m_recorder->sends.empty())
        {
            const DispatchStatus status = m_recorder->sends.front();
            m_recorder->sends.pop_front();
            return status;
        }
        return {};
    }

private:
    std::string m_name;
    std::shared_ptr<Recorder> m_recorder;
    mutable std::vector<std::string> m_names;
};

class Automation : public MessagingFixture
{
protected:
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    int starts = 0;

    quorvane::AutomationServices RecordingServices()
    {
        return {settings, user, *this,
                [this]
                {
                    ++starts;
                    return std::make_shared<RecordingObject>("Application", recorder);
                }};
    }

    // The calls made after connecting.
    std::vector<std::string> CallsAfterConnecting() const
    {
        return {recorder->calls.begin() + 3, recorder->calls.end()};
    }
};

TEST_F(Automation, ConnectsToTheContactsAndRemembersThatItDid)
{
    COutlookAutomation automation(RecordingServices());
    EXPECT_TRUE(automation.IsAvailable());
    EXPECT_TRUE(automation.GetContactItems());
    EXPECT_THAT(recorder->calls, ElementsAre("Application.GetNameSpace(\"MAPI\")",
                                             "NameSpace.GetDefaultFolder(10)", "Folder.Items()"));
    EXPECT_EQ(settings.Read(quorvane::Settings::NO_OUTLOOK), 0);
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(Automation, AFailedStepIsReportedAndNotTriedAgainAtTheNextStart)
{
    const struct
    {
        const char* missing;
        const char* message;
    } cases[] = {{"GetNameSpace", "Could not access Outlook Name Space"},
                 {"GetDefaultFolder", "Could not access Outlook Default Folder"},
                 {"Items", "Could not access Outlook Contacts"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.missing);
        settings.Write(quorvane::Settings::NO_OUTLOOK, 0);
        user.messages.clear();
        recorder->missing = {c.missing};
        {
            COutlookAutomation automation(RecordingServices());
            EXPECT_FALSE(automation.IsAvailable());
            EXPECT_FALSE(automation.GetContactItems());
        }
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_EQ(user.messages[0].text, c.message);
        EXPECT_EQ(user.messages[0].caption, "Quorvane");
        EXPECT_EQ(settings.Read(quorvane::Settings::NO_OUTLOOK), 1);

        const int before = starts;
        COutlookAutomation next(RecordingServices());
        EXPECT_FALSE(next.IsAvailable());
        EXPECT_EQ(starts, before) << "the next start must not try again";
    }
}

TEST_F(Automation, AServerThatCannotBeStartedFailsSilently)
{
    COutlookAutomation automation({settings, user, *this, [] { return nullptr; }});
    EXPECT_FALSE(automation.IsAvailable());
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(settings.Read(quorvane::Settings::NO_OUTLOOK), 1);
}

TEST_F(Automation, TheOneInstanceIsMadeOnFirstUseAndGoneAfterDeleting)
{
    EXPECT_EQ(GetOutlookAutomation(), nullptr) << "nothing registered";
    const quorvane::AutomationServices services = RecordingServices();
    quorvane::SetAutomationServices(&services);
    COutlookAutomation* first = GetOutlookAutomation();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetOutlookAutomation(), first);
    EXPECT_EQ(starts, 1);
    DeleteOutlookAutomation();
    GetOutlookAutomation();
    EXPECT_EQ(starts, 2);
    quorvane::SetAutomationServices(nullptr);
    EXPECT_EQ(GetOutlookAutomation(), nullptr);
}

TEST_F(Automation, CallFailuresBecomeTheLastError)
{
    COutlookAutomation automation(RecordingServices());
    auto server = std::make_shared<RecordingObject>("Item", recorder);
    DispatchValue result;

    recorder->missing = {"Frobnicate"};
    EXPECT_EQ(automation.CallIDispatch(server.get(), "Frobnicate", COutlookAutomation::ARG_NONE, 0, {},
                                       result, CallKind::Method),
              1);
    EXPECT_EQ(automation.GetLastError(), "Function name not found:Frobnicate");

    const struct
    {
        DispatchStatus status;
        int code;
        const char* lastError;
    } cases[] = {{{quorvane::DISPATCH_E_TYPE_MISMATCH}, 1, "CallIDispatch: Failed hResult=80020005\r\n"},
                 {DispatchStatus::Exception("busy", 0), 1, "busy"},
                 {DispatchStatus::Exception("later", 4096), 4096, "later"}};
    for (const auto& c : cases)
    {
        recorder->sends = {c.status};
        EXPECT_EQ(automation.CallIDispatch(server.get(), "Send", COutlookAutomation::ARG_NONE, 0, {}, result,
                                           CallKind::Method),
                  c.code);
        EXPECT_EQ(automation.GetLastError(), c.lastError);
    }
}

TEST_F(Automation, TaskRequestsGoToAddressedRecipientsAndAreSavedWhenSendingIsDeferred)
{
    COutlookAutomation automation(RecordingServices());
    recorder->sends = {DispatchStatus::Exception("deferred", 4096)};
    const std::string body = "{\\rtf1 {\\pict 0102}}";
    automation.AssignTask({"ann@example.com ", "SMTP:bob@example.com", "555 1234  (w)"}, "Report", 1000,
                          body);

    EXPECT_THAT(
        CallsAfterConnecting(),
        ElementsAre(
            "Application.CreateItem(3)", "Item.Assign()", "Item.Subject = \"Report\"",
            "Item.DueDate = date 1000", "Item.Body = \"" + body + "\"", "Item.Attachments()",
            "Attachments.Add(\"" + (scratch / "tmp" / "Action.doc").string() + "\", 1, -1, \"Action.doc\")",
            "Item.Recipients()", "Recipients.Add(\"ann@example.com \")", "Item.Send()",
            // Deferred: the same task again, not assigned, and saved.
            "Application.CreateItem(3)", "Item.Subject = \"Report\"", "Item.DueDate = date 1000",
            "Item.Body = \"" + body + "\"", "Item.Attachments()",
            "Attachments.Add(\"" + (scratch / "tmp" / "Action.doc").string() + "\", 1, -1, \"Action.doc\")",
            "Item.Recipients()", "Recipients.Add(\"ann@example.com \")", "Item.Save()",
            // The next recipient; the telephone entry gets nothing.
            "Application.CreateItem(3)", "Item.Assign()", "Item.Subject = \"Report\"",
            "Item.DueDate = date 1000", "Item.Body = \"" + body + "\"", "Item.Attachments()",
            "Attachments.Add(\"" + (scratch / "tmp" / "Action.doc").string() + "\", 1, -1, \"Action.doc\")",
            "Item.Recipients()", "Recipients.Add(\"SMTP:bob@example.com\")", "Item.Send()"));
    EXPECT_EQ(recorder->attachmentAtAdd, body);
    EXPECT_FALSE(std::filesystem::exists(scratch / "tmp" / "Action.doc"));
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(Automation, ATaskWithoutPictureHasNoAttachmentAndAFailureStopsTheRest)
{
    COutlookAutomation automation(RecordingServices());
    recorder->sends = {DispatchStatus::Exception("The mail program failed.", 7)};
    automation.AssignTask({"ann@example.com", "bob@example.com"}, "Report", 1000, "plain notes");

    EXPECT_THAT(CallsAfterConnecting(),
                ElementsAre("Application.CreateItem(3)", "Item.Assign()", "Item.Subject = \"Report\"",
                            "Item.DueDate = date 1000", "Item.Body = \"plain notes\"", "Item.Recipients()",
                            "Recipients.Add(\"ann@example.com\")", "Item.Send()"));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "The mail program failed.");
    EXPECT_EQ(user.messages[0].caption, "Task Creation Failed");
    EXPECT_FALSE(std::filesystem::exists(scratch / "tmp" / "Action.doc"));
}

TEST_F(Automation, AMeetingRequestAlwaysCarriesTheAgenda)
{
    COutlookAutomation automation(RecordingServices());
    automation.SendMeetingRequest("Weekly", "Board Room", 5000, -30, {"555 1234  (w)"}, "/tmp/x/Agenda.doc");
    EXPECT_THAT(CallsAfterConnecting(),
                ElementsAre("Application.CreateItem(1)", "Item.MeetingStatus = 1",
                            "Item.Subject = \"Weekly\"", "Item.Location = \"Board Room\"",
                            "Item.Start = date 5000", "Item.Duration = -30",
                            "Item.Body = \"The Meeting Agenda is attached.\"", "Item.Recipients()",
                            "Item.Attachments()",
                            "Attachments.Add(\"/tmp/x/Agenda.doc\", 1, -1, \"Agenda.doc\")", "Item.Send()"));
    EXPECT_TRUE(user.messages.empty());

    recorder->sends = {DispatchStatus::Exception("no way", 3)};
    automation.SendMeetingRequest("Weekly", "", 5000, 60, {"ann@example.com", "SMTP:bob@example.com"}, "/x");
    EXPECT_THAT(recorder->calls, testing::Contains("Recipients.Add(\"SMTP:bob@example.com\")"));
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
    quorvane::DateTime start{2026, 3, 0, 2, 10, 0, 0, 0};
    meeting.SetStart(start);
    meeting.SetEnd({2026, 3, 0, 2, 11, 30, 0, 0});
    meeting.SetTitle("Weekly");
    // A name that ends another attendee's name goes with it; Ann without a blank before her is not named.
    const auto names = [&meeting](const std::string& assignee)
    {
        std::vector<std::string> found;
        for (const quorvane::Attendee& attendee : quorvane::NamedAttendees(meeting, assignee))
            found.push_back(attendee.name);
        return found;
    };
    EXPECT_THAT(names("Jo Bob; "), ElementsAre("Bob", "Jo Bob"));
    EXPECT_THAT(names("Jo Bob;Ann;"), ElementsAre("Bob", "Jo Bob"));

    quorvane::InviteAttendees(automation, meeting, "/tmp/Agenda.doc");
    EXPECT_THAT(recorder->calls, testing::Contains("Item.Duration = 90"));
    // The attendee's name goes with the address, so the request can carry it.
    EXPECT_THAT(recorder->calls, testing::Contains("Recipients.Add(\"Jo Bob <jo@example.com>\")"));

    CAgendaItem agenda(&meeting);
    CActionItem action(&agenda, {2026, 3, 0, 9, 0, 0, 0, 0});
    action.SetTitle("Write it up");
    action.SetAssignee("Ann; ");
    recorder->calls.clear();
    EXPECT_TRUE(quorvane::AssignActionTask(automation, meeting, "", action, user));
    EXPECT_THAT(recorder->calls, testing::Contains("Recipients.Add(\"Ann <ann@example.com>\")"));
    EXPECT_THAT(recorder->calls, testing::Contains("Item.Subject = \"Write it up\""));
}

// An assignee without a usable address, wherever in the list, keeps no one else from getting the task,
// and the user learns who was left out.
TEST_F(Automation, EveryAssigneeWithAnAddressGetsTheTaskAndTheOthersAreNamed)
{
    COutlookAutomation automation(RecordingServices());
    const std::vector<quorvane::Attendee> assignees = {{"Cy", "555 1234  (w)", 1},
                                                       {"Dee", "FAX:555 1235", 1},
                                                       {"Ann", "ann@example.com ", 1},
                                                       {"Eve", "eve@@example.com", 1},
                                                       {"Bob", "SMTP:bob@example.com", 1}};
    EXPECT_TRUE(quorvane::AssignTaskTo(automation, assignees, "Report", 1000, "notes", user));
    std::vector<std::string> added;
    for (const std::string& call : recorder->calls)
        if (call.starts_with("Recipients.Add"))
            added.push_back(call);
    EXPECT_THAT(added, ElementsAre("Recipients.Add(\"Ann <ann@example.com>\")",
                                   "Recipients.Add(\"Bob <bob@example.com>\")"));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text,
              "The task \"Report\" was sent without Cy, Dee, Eve: no e-mail address in \"Contact By\".");

    user.messages.clear();
    recorder->calls.clear();
    EXPECT_FALSE(
        quorvane::AssignTaskTo(automation, {assignees[0], assignees[1]}, "Report", 1000, "notes", user));
    EXPECT_TRUE(recorder->calls.empty());
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text,
              "The task \"Report\" has no recipient with an e-mail address: Cy, Dee has "
              "no e-mail address in \"Contact By\".");
    EXPECT_EQ(user.messages[0].caption, "Task Creation Failed");
}
} // namespace
