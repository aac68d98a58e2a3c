/*
 * Follows invitations, task assignments and mail from the button or command to the files or
 * messages they produce. SetUp prepares settings and environment but starts nothing, so a test can
 * finish its meeting or settings first and then start the program. Answers are queued in
 * user.answers before a click, while user.messages keeps growing over the whole test, so an index
 * into it counts earlier clicks too. The progress test needs no running program and calls
 * CSendingProgress directly.
 */
#include "UiFixture.h"
#include "messaging/MessagingSettings.h"
#include "ui/dialogs/CSendingProgress.h"

#include <QComboBox>
#include <QProgressDialog>
#include <QPushButton>
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

namespace quorvane
{
namespace
{
// The buttons and commands that hand the meeting to the calendar bridge and the mail composer.
class MessagingHooks : public UiFixture
{
protected:
    // Keeps the outbox inside the test's own folder, where Outbox() can list it. The final 1 lets
    // setenv replace a value that is already set.
    void SetUp() override
    {
        settings.Write(Settings::ORGANIZER, "chair@example.org");
        settings.Write(Settings::OUTBOX_FOLDER, PathOf("outbox"));
        setenv("XDG_DATA_HOME", PathOf("data").c_str(), 1);
    }

    // Passing an error code makes a folder that does not exist yet read as empty instead of
    // throwing. The names are sorted because directory order is unspecified.
    std::vector<std::string> Outbox() const
    {
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(PathOf("outbox"), ignored))
            names.push_back(entry.path().filename().string());
        std::ranges::sort(names);
        return names;
    }
};

TEST_F(MessagingHooks, InviteAttendeesSendsTheMeetingRequestWithTheAgenda)
{
    auto meeting = SampleMeeting();
    meeting->SetAttendees({{"Ann", "ann@example.org ", 1}, {"Cy", "555 1234  (w)", 1}});
    StartProgram({QString::fromStdString(WriteMeeting("weekly.met", *meeting))});
    auto* invite = Find<QPushButton>("inviteAttendees");
    ASSERT_TRUE(invite->isVisible());

    // Declining must leave the outbox empty. This question becomes messages[0], so the next click
    // starts at index 1.
    user.answers = {IUserInteraction::Answer::No};
    QTest::mouseClick(invite, Qt::LeftButton);
    EXPECT_TRUE(Outbox().empty());

    // Yes sends the requests, and No declines the offer to open the outbox.
    user.answers = {IUserInteraction::Answer::Yes, IUserInteraction::Answer::No};
    QTest::mouseClick(invite, Qt::LeftButton);
    QApplication::processEvents();
    // One question from the declined click and two messages from this one. It is an ASSERT because
    // the next lines index the list.
    ASSERT_EQ(user.messages.size(), 3u) << user.messages.back().text;
    EXPECT_EQ(user.messages[1].text, "Email Meeting Request?");
    EXPECT_EQ(user.messages[1].caption, "Please Confirm");
    // The request went into the outbox, which the program offers to open.
    EXPECT_EQ(user.messages[2].text, "Direct sending is off: the requests were kept in the outbox " +
                                         PathOf("outbox") + ". Open the outbox?");
    EXPECT_EQ(Outbox(), (std::vector<std::string>{"invite.eml", "invite.ics"}));
    EXPECT_THAT(FileBytes(PathOf("outbox/invite.eml")), testing::HasSubstr("filename=\"Agenda.doc\""));
    // The agenda is inside the mail by now, and its temporary copy must be gone.
    EXPECT_FALSE(std::filesystem::exists(PrivateFolder() + "/Agenda.doc"));
}

// The ticked rows go out in the list's order (by name), with the fields as the slip shows them.
TEST_F(MessagingHooks, AssignTaskSendsTheSlipsFieldsToTheTickedRows)
{
    auto meeting = SampleMeeting();
    meeting->SetAttendees(
        {{"Zed", "zed@example.org", 1}, {"Cy", "cy@example.org", 1}, {"Ann", "ann@example.org", 1}});
    // Ticks Zed and Ann but not Cy. Ann comes first in the list although the text names Zed first,
    // so her request is written first.
    meeting->GetAgendaItems()[0]->GetActionItems()[0]->SetAssignee("Zed; Ann; ");
    StartProgram({QString::fromStdString(WriteMeeting("weekly.met", *meeting))});
    ClickNode(QStringLiteral("a1"));
    auto* assign = Find<QPushButton>("assignTask");
    ASSERT_TRUE(assign->isVisible());
    // Not committed by the test; the mail must still carry the new title.
    Find<QComboBox>("title")->setEditText(QStringLiteral("Send the figures"));

    user.answers = {IUserInteraction::Answer::No};
    QTest::mouseClick(assign, Qt::LeftButton);
    EXPECT_TRUE(Outbox().empty());

    user.answers = {IUserInteraction::Answer::Yes, IUserInteraction::Answer::No};
    QTest::mouseClick(assign, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(user.messages[1].text, "Email Task Assignment?");
    EXPECT_EQ(user.messages[1].caption, "Please Confirm");
    // The first request is task and the second task-2, but in the sorted listing '-' comes before
    // '.', which puts the second one in front.
    EXPECT_EQ(Outbox(), (std::vector<std::string>{"task-2.eml", "task-2.ics", "task.eml", "task.ics"}));
    const std::string first = FileBytes(PathOf("outbox/task.eml"));
    const std::string second = FileBytes(PathOf("outbox/task-2.eml"));
    EXPECT_THAT(first, testing::HasSubstr("ann@example.org"));
    EXPECT_THAT(second, testing::HasSubstr("zed@example.org"));
    // Cy attends the meeting but is not an assignee, so no request may mention that address.
    EXPECT_THAT(first + second, testing::Not(testing::HasSubstr("cy@example.org")));
    EXPECT_THAT(first, testing::HasSubstr("Send the figures"));
}

TEST_F(MessagingHooks, WithoutTheCalendarConnectionTheButtonIsHidden)
{
    // Written before the program starts, so that it is in force when the buttons are set up.
    settings.Write(Settings::NO_OUTLOOK, 1);
    StartOnSample();
    EXPECT_FALSE(Find<QPushButton>("inviteAttendees")->isVisible());
    EXPECT_TRUE(Find<QPushButton>("modifyAttendees")->isVisible());
    ClickNode(QStringLiteral("a1"));
    EXPECT_FALSE(Find<QPushButton>("assignTask")->isVisible());
}

// No mail client answers xdg-email (its exit code 3): the user is told instead of nothing happening.
TEST_F(MessagingHooks, SendWithoutAMailClientSaysSo)
{
    // Without these variables and with the data folders below pointing into the test's own folder,
    // xdg-email finds no desktop, browser or mail program to hand over to.
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "BROWSER", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION"})
        unsetenv(name);
    setenv("XDG_DATA_HOME", PathOf("data").c_str(), 1);
    setenv("XDG_DATA_DIRS", PathOf("data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", PathOf("config").c_str(), 1);
    StartOnSample();
    // No state means the command has no route here, which is taken as the tool being absent; the
    // test is then skipped rather than failed.
    const std::optional<CommandState> state = frame->QueryRoute(CommandId::FileSend);
    if (!state)
        GTEST_SKIP() << "xdg-utils is not installed";
    EXPECT_TRUE(state->enabled);
    EXPECT_TRUE(frame->RunCommand(CommandId::FileSend));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "Send Mail failed to send message.");
    EXPECT_TRUE(std::filesystem::is_empty(PrivateFolder())) << "the attachment is removed";
}
// A request on its way to a slow mail server: after the delay a progress with Cancel, which gives up.
TEST_F(MessagingHooks, SendingShowsItsProgressAfterAMomentAndCancelGivesUp)
{
    QWidget owner;
    owner.show();
    // The delay is in milliseconds while Continue takes elapsed seconds: 0.5 shows nothing yet,
    // and 1.0 is already enough.
    CSendingProgress progress([&owner] { return &owner; }, 1000);
    progress.Begin();
    EXPECT_TRUE(progress.Continue(0.5));
    EXPECT_FALSE(owner.findChild<QProgressDialog*>(QStringLiteral("sendingProgress")));
    EXPECT_TRUE(progress.Continue(1.0));
    auto* dialog = owner.findChild<QProgressDialog*>(QStringLiteral("sendingProgress"));
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(progress.Continue(1.5));
    auto* cancel = dialog->findChild<QPushButton*>();
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    // False tells the sender to give up; until Cancel is pressed Continue returns true.
    EXPECT_FALSE(progress.Continue(2.0));
    progress.End();
    // No events are processed in between, so End has to remove the dialog at once and not leave it
    // for later deletion.
    EXPECT_FALSE(owner.findChild<QProgressDialog*>(QStringLiteral("sendingProgress")));
}
} // namespace
} // namespace quorvane
