/*
 * Runs the converter's "invite" and "tasks" commands on a saved meeting and inspects the mail and
 * calendar files they leave in an output folder. The fixture points the environment at a scratch
 * folder and writes a meeting whose attendees and actions cover the cases that matter: untidy
 * addresses, a phone number, a finished action and a nested one. Calendars are parsed back with
 * libical and reduced to one line for comparison. Some tests replace that meeting or save another
 * to reach deep nesting and runs with nothing to send.
 */
#include "ProgramOutput.h"
#include "ScratchFolder.h"
#include "document/CMeetingFile.h"
#include "model/CActionItem.h"
#include "model/CAgendaItem.h"
#include "model/CMeeting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libical/ical.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace quorvane
{
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
// invite and tasks write what "Invite Attendees" and "Assign Task" send, into a folder.
class ConvertRequests : public ::testing::Test
{
protected:
    // Must stay ahead of meetingPath: members are initialised in the order they are declared, and
    // the path is built from this folder.
    ScratchFolder folder;
    std::string meetingPath = (folder / "weekly.met").string();

    ConvertRequests()
    {
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        setenv("HOME", folder.Path().c_str(), 1);
        // The tool inherits this variable and uses it as the sender, as the From line of
        // invite.eml shows. The failure test unsets it.
        setenv("EMAIL", "chair@example.org", 1);
        std::filesystem::create_directory(folder / "runtime");
        // A runtime directory is meant to be accessible to its owner alone, so the mode is set
        // explicitly instead of being left to the umask.
        std::filesystem::permissions(folder / "runtime", std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", (folder / "runtime").c_str(), 1);

        CMeeting meeting;
        meeting.SetTitle("Weekly");
        meeting.SetStart({2026, 12, 0, 15, 9, 30, 0, 0});
        meeting.SetEnd({2026, 12, 0, 15, 10, 45, 0, 0});
        meeting.SetLocation("Board Room");
        // The contacts are untidy on purpose. Ann's trailing space and Bob's "SMTP:" prefix must
        // be gone from the written addresses, and Cy has only a phone number, so no request can
        // reach him.
        meeting.SetAttendees(
            {{"Ann", "ann@example.org ", 1}, {"Bob", "SMTP:bob@example.org", 1}, {"Cy", "555 1234  (w)", 1}});
        auto agenda = std::make_unique<CAgendaItem>(&meeting);
        agenda->SetTitle("Budget");
        // The action keeps a plain pointer to its parent. Moving the unique_ptr into the meeting
        // later does not move the item itself, so the pointer stays valid.
        auto open = std::make_unique<CActionItem>(agenda.get(), DateTime{2027, 1, 0, 8, 0, 0, 0, 0});
        open->SetTitle("Book flights");
        // Several assignees are one text, with "; " after each name including the last.
        open->SetAssignee("Ann; Bob; Cy; ");
        open->SetDiscussion("{\\rtf1 {\\pict 0102}}");
        auto done = std::make_unique<CActionItem>(agenda.get(), DateTime{2027, 1, 0, 8, 0, 0, 0, 0});
        done->SetTitle("Done already");
        done->SetAssignee("Ann; ");
        // Ann has a usable address, so being completed is what must keep this action from
        // producing a request.
        done->SetCompleted(true);
        auto sub = std::make_unique<CAgendaItem>(agenda.get());
        auto nested = std::make_unique<CActionItem>(sub.get(), DateTime{2027, 2, 0, 1, 0, 0, 0, 0});
        nested->SetTitle("Nested");
        nested->SetAssignee("Bob; ");
        sub->AppendActionItem(std::move(nested));
        // The order of these appends decides the numbering of the task files: the open action
        // comes first and the one in the sub-item last.
        agenda->AppendActionItem(std::move(open));
        agenda->AppendActionItem(std::move(done));
        agenda->AppendSubItem(std::move(sub));
        meeting.AppendAgendaItem(std::move(agenda));
        EXPECT_TRUE(CMeetingFile::Write(meetingPath, meeting, CAtomicFileWriter::Links::Follow));
    }

    static ProgramOutput Convert(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv = {QUORVANE_CONVERT};
        argv.insert(argv.end(), args.begin(), args.end());
        return ProgramOutput::Run(argv);
    }

    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    std::vector<std::string> Files(const std::string& name) const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder / name))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no particular order, while ElementsAre compares position by
        // position.
        std::ranges::sort(names);
        return names;
    }

    // The summary and the attendees of a written calendar, which must keep the scheduling rules.
    static std::string Summary(const std::filesystem::path& path)
    {
        // The returned tree belongs to the caller. The inner component and its strings are part of
        // it, so they are copied into the summary before the calendar is freed.
        icalcomponent* calendar = icalparser_parse_string(Read(path).c_str());
        if (!calendar)
            return "unreadable";
        EXPECT_TRUE(icalrestriction_check(calendar));
        icalcomponent* inner = icalcomponent_get_first_real_component(calendar);
        std::string summary = icalcomponent_kind_to_string(icalcomponent_isa(inner)) + std::string(" ") +
                              icalcomponent_get_summary(inner);
        for (icalproperty* attendee = icalcomponent_get_first_property(inner, ICAL_ATTENDEE_PROPERTY);
             attendee; attendee = icalcomponent_get_next_property(inner, ICAL_ATTENDEE_PROPERTY))
            summary += std::string(" ") + icalproperty_get_attendee(attendee);
        icalcomponent_free(calendar);
        return summary;
    }
};

TEST_F(ConvertRequests, InviteWritesTheMeetingRequestWithTheAgenda)
{
    const ProgramOutput result = Convert({"invite", meetingPath, (folder / "out").string()});
    ASSERT_EQ(result.exitCode, 0) << result.error;
    EXPECT_THAT(Files("out"), ElementsAre("invite.eml", "invite.ics"));
    EXPECT_EQ(Summary(folder / "out" / "invite.ics"),
              "VEVENT Weekly mailto:ann@example.org mailto:bob@example.org");
    const std::string mail = Read(folder / "out" / "invite.eml");
    EXPECT_THAT(mail, HasSubstr("From: chair@example.org\r\n"));
    EXPECT_THAT(mail, HasSubstr("filename=\"Agenda.doc\""));
    EXPECT_THAT(Read(folder / "out" / "invite.ics"), HasSubstr("DTEND:"));
    // is_empty throws if the folder does not exist, so this also shows that the tool created it.
    EXPECT_TRUE(std::filesystem::is_empty(folder / "runtime" / "quorvane")) << "the agenda file is removed";
}

TEST_F(ConvertRequests, TasksWritesOneRequestPerAssigneeOfEveryUnfinishedAction)
{
    const ProgramOutput result = Convert({"tasks", meetingPath, (folder / "out").string()});
    ASSERT_EQ(result.exitCode, 0) << result.error;
    // Three requests with two files each: "Book flights" for Ann and for Bob, and "Nested" for
    // Bob. The plain "task" names sort last because '-' comes before '.'.
    EXPECT_THAT(Files("out"),
                ElementsAre("task-2.eml", "task-2.ics", "task-3.eml", "task-3.ics", "task.eml", "task.ics"));
    EXPECT_EQ(Summary(folder / "out" / "task.ics"), "VTODO Book flights mailto:ann@example.org");
    EXPECT_EQ(Summary(folder / "out" / "task-2.ics"), "VTODO Book flights mailto:bob@example.org");
    EXPECT_EQ(Summary(folder / "out" / "task-3.ics"), "VTODO Nested mailto:bob@example.org");
    EXPECT_THAT(Read(folder / "out" / "task.eml"), HasSubstr("filename=\"Action.doc\""));
}

TEST_F(ConvertRequests, TasksReachAnActionNestedDeeperThanTheCallStack)
{
    CMeeting meeting;
    meeting.SetAttendees({{"Ann", "ann@example.org", 1}});
    CAgendaItem* item = &meeting.AppendAgendaItem(std::make_unique<CAgendaItem>(&meeting));
    // item moves down with each append, so the action ends up on level 200,001. Code that calls
    // itself once per level, in the tool or while this test saves the meeting, would risk
    // exhausting the stack.
    for (int i = 0; i < 200000; ++i)
        item = &item->AppendSubItem(std::make_unique<CAgendaItem>(item));
    item->AppendActionItem(std::make_unique<CActionItem>(item)).SetAssignee("Ann; ");
    // Replaces the meeting saved by the constructor.
    ASSERT_TRUE(CMeetingFile::Write(meetingPath, meeting, CAtomicFileWriter::Links::Follow));
    const ProgramOutput result = Convert({"tasks", meetingPath, (folder / "out").string()});
    ASSERT_EQ(result.exitCode, 0) << result.error;
    EXPECT_THAT(Files("out"), ElementsAre("task.eml", "task.ics"));
}

// An assignee without an address keeps no one else from the task; a run that writes nothing says why.
TEST_F(ConvertRequests, TasksNamesWhoWasLeftOutAndWhyNothingWasWritten)
{
    const ProgramOutput some = Convert({"tasks", meetingPath, (folder / "out").string()});
    // Leaving Cy out is only a notice: the run still succeeds, since Ann and Bob got their
    // requests.
    ASSERT_EQ(some.exitCode, 0) << some.error;
    EXPECT_THAT(some.error, HasSubstr("The task \"Book flights\" was sent without Cy"));

    CMeeting meeting;
    meeting.SetAttendees({{"Cy", "555 1234  (w)", 1}});
    auto agenda = std::make_unique<CAgendaItem>(&meeting);
    auto action = std::make_unique<CActionItem>(agenda.get(), DateTime{2027, 1, 0, 8, 0, 0, 0, 0});
    action->SetTitle("Call back");
    action->SetAssignee("Cy; ");
    agenda->AppendActionItem(std::move(action));
    meeting.AppendAgendaItem(std::move(agenda));
    const std::string onlyCy = (folder / "cy.met").string();
    ASSERT_TRUE(CMeetingFile::Write(onlyCy, meeting, CAtomicFileWriter::Links::Follow));
    const ProgramOutput none = Convert({"tasks", onlyCy, (folder / "none").string()});
    // Having nothing to send is not a failure either, so the explanation on standard error is what
    // tells this run from a productive one.
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_THAT(none.error, HasSubstr("Cy has no e-mail address"));
    EXPECT_THAT(none.error,
                HasSubstr("No task request was written: no unfinished action item is assigned to an "
                          "attendee with an e-mail address."));

    // The same meeting with its only action finished must give the other reason. The local
    // pointers were moved away, so the action is reached through the meeting.
    meeting.GetAgendaItems()[0]->GetActionItems()[0]->SetCompleted(true);
    ASSERT_TRUE(CMeetingFile::Write(onlyCy, meeting, CAtomicFileWriter::Links::Follow));
    const ProgramOutput done = Convert({"tasks", onlyCy, (folder / "none").string()});
    EXPECT_EQ(done.exitCode, 0);
    EXPECT_THAT(done.error,
                HasSubstr("No task request was written: the meeting has no unfinished action item."));
}

TEST_F(ConvertRequests, FailuresEndWithTheirExitCodes)
{
    unsetenv("EMAIL");
    const ProgramOutput noSender = Convert({"invite", meetingPath, (folder / "out").string()});
    EXPECT_EQ(noSender.exitCode, 4);
    EXPECT_THAT(noSender.error, HasSubstr("No sender address is set up"));
    // The sender is still unset here, yet the codes are 1 and 5 and not 4: a missing meeting and
    // wrong arguments are reported ahead of a missing sender.
    EXPECT_EQ(Convert({"tasks", (folder / "missing.met").string(), (folder / "out").string()}).exitCode, 1);
    EXPECT_EQ(Convert({"invite", meetingPath}).exitCode, 5);
    EXPECT_EQ(Convert({"tasks", meetingPath, "out", "more"}).exitCode, 5);
}
} // namespace
} // namespace quorvane
