#include "MessagingFixture.h"
#include "mail/CMailHandOff.h"
#include "model/CMeeting.h"

#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quorvane
{
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
const std::vector<Attendee> ATTENDEES = {{"Ann", "ann@example.org ", 1},
                                         {"Bob", "SMTP:bob@example.org", 1},
                                         {"Cy", "555 1234  (w)", 1},
                                         {"Di", "di@example.org (home)", 0}};

TEST(MailHandOff, RecipientsAreTheAttendeesWithAnAddress)
{
    // The messaging form doubles a type prefix that is already there.
    EXPECT_THAT(CMailHandOff::Recipients(ATTENDEES),
                ElementsAre("SMTP:ann@example.org", "SMTP:SMTP:bob@example.org", "SMTP:di@example.org"));
    EXPECT_THAT(CMailHandOff::Arguments("Weekly", ATTENDEES, "/p/Meeting.doc"),
                ElementsAre("xdg-email", "--utf8", "--subject", "Weekly", "--to", "ann@example.org", "--to",
                            "bob@example.org", "--to", "di@example.org", "--attach", "/p/Meeting.doc"));
    EXPECT_THAT(CMailHandOff::Arguments("", {}, "/p/Meeting.doc"),
                ElementsAre("xdg-email", "--utf8", "--attach", "/p/Meeting.doc"));
}

// The real xdg-email in a throwaway desktop: its mail handler is a script that records what it is given.
class MailComposer : public MessagingFixture
{
protected:
    std::filesystem::path out = scratch / "out";

    void SetUp() override
    {
        if (!CMailHandOff::Available())
            GTEST_SKIP() << "xdg-utils is not installed";
        std::filesystem::create_directories(scratch / "data" / "applications");
        std::filesystem::create_directories(scratch / "config");
        std::filesystem::create_directories(out);
        for (const char* name :
             {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
              "MATE_DESKTOP_SESSION_ID", "WAYLAND_DISPLAY", "BROWSER"})
            unsetenv(name);
        // A display is what makes xdg-open ask for the registered handler; the recorder never opens it.
        setenv("DISPLAY", ":99", 1);
        setenv("HOME", scratch.Path().c_str(), 1);
        setenv("XDG_DATA_HOME", (scratch / "data").c_str(), 1);
        setenv("XDG_DATA_DIRS", (scratch / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
        const std::filesystem::path recorder = scratch / "recorder.sh";
        WriteFile(recorder, "#!/bin/sh\nprintf '%s' \"$1\" > '" + (out / "uri").string() +
                                "'\nf=${1##*attach=}\ncp \"${f%%&*}\" '" + (out / "attachment").string() +
                                "'\n");
        chmod(recorder.c_str(), 0755);
    }

    void RegisterRecorder()
    {
        WriteFile(scratch / "data" / "applications" / "recorder.desktop",
                  "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" +
                      (scratch / "recorder.sh").string() + " %u\nMimeType=x-scheme-handler/mailto;\n");
        WriteFile(scratch / "config" / "mimeapps.list",
                  "[Default Applications]\nx-scheme-handler/mailto=recorder.desktop\n");
    }

    static std::unique_ptr<CMeeting> Meeting(const std::vector<Attendee>& attendees)
    {
        auto meeting = std::make_unique<CMeeting>();
        meeting->SetTitle("Weekly \xc3\x9c"
                          "bersicht");
        meeting->SetAttendees(attendees);
        return meeting;
    }

    // What is left in the private temporary folder.
    std::size_t TempFiles() const
    {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(scratch / "tmp"),
                                                      std::filesystem::directory_iterator()));
    }
};

TEST_F(MailComposer, TheComposerGetsSubjectRecipientsAndTheMinutes)
{
    RegisterRecorder();
    const Result sent = CMailHandOff::SendMinutes(*Meeting(ATTENDEES), settings, *this, user);
    ASSERT_TRUE(sent) << sent.GetFailure().Message();
    const std::string uri = ReadFile(out / "uri");
    EXPECT_THAT(uri, HasSubstr("subject=Weekly%20%C3%9Cbersicht"));
    EXPECT_THAT(uri, HasSubstr("to=ann@example.org&to=bob@example.org&to=di@example.org"));
    EXPECT_THAT(uri, HasSubstr("/Meeting.doc"));
    EXPECT_TRUE(ReadFile(out / "attachment").starts_with("{\\rtf1")) << "the exported minutes arrive";
    EXPECT_THAT(ReadFile(out / "attachment"), HasSubstr("bersicht"));
    EXPECT_EQ(TempFiles(), 1u) << "the attachment stays while the program runs";
    CMailHandOff::RemoveAttachments(*this, false);
    EXPECT_EQ(TempFiles(), 0u) << "the attachment is removed at the program's end";
}

// A composer that reads the attachment after xdg-email has returned, as running mail programs do, still
// finds it; what an ended run left behind goes at the next start, what a running one keeps stays.
TEST_F(MailComposer, TheAttachmentOutlivesXdgEmailAndStaleOnesGoAtStartUp)
{
    RegisterRecorder();
    const std::filesystem::path late = scratch / "late.sh";
    WriteFile(late, "#!/bin/sh\nf=${1##*attach=}\n(sleep 0.3; cp \"${f%%&*}\" '" +
                        (out / "late.part").string() + "' && mv '" + (out / "late.part").string() + "' '" +
                        (out / "late").string() + "') >/dev/null 2>&1 &\n");
    chmod(late.c_str(), 0755);
    WriteFile(scratch / "data" / "applications" / "recorder.desktop",
              "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + late.string() +
                  " %u\nMimeType=x-scheme-handler/mailto;\n");
    ASSERT_TRUE(CMailHandOff::SendMinutes(*Meeting(ATTENDEES), settings, *this, user));
    // The copy is renamed into place once whole; a loaded machine may take its time.
    for (int wait = 0; wait < 1500 && !std::filesystem::exists(out / "late"); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(ReadFile(out / "late").starts_with("{\\rtf1"));

    // A process that has ended: a child waited for.
    pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    std::filesystem::create_directories(scratch / "tmp" / ("met-" + std::to_string(gone) + "-abcdef"));
    std::filesystem::create_directories(scratch / "tmp" / "met-1-abcdef"); // init runs: kept
    CMailHandOff::RemoveAttachments(*this, true);
    EXPECT_FALSE(std::filesystem::exists(scratch / "tmp" / ("met-" + std::to_string(gone) + "-abcdef")));
    EXPECT_TRUE(std::filesystem::exists(scratch / "tmp" / "met-1-abcdef"));
    EXPECT_EQ(TempFiles(), 2u) << "this run's own attachment stays";
}

TEST_F(MailComposer, AMeetingWithoutAddressesStillOpensTheComposer)
{
    RegisterRecorder();
    ASSERT_TRUE(CMailHandOff::SendMinutes(*Meeting({{"Cy", "555 1234  (w)", 1}}), settings, *this, user));
    EXPECT_THAT(ReadFile(out / "uri"), testing::Not(HasSubstr("to=")));
    EXPECT_FALSE(ReadFile(out / "attachment").empty());
}

// xdg-email's exit code 3 says no mail client is there: the user is told, not left waiting.
TEST_F(MailComposer, NoMailClientIsAFailureTheUserSees)
{
    const Result sent = CMailHandOff::SendMinutes(*Meeting(ATTENDEES), settings, *this, user);
    ASSERT_FALSE(sent);
    EXPECT_EQ(sent.GetFailure().text, "Send Mail failed to send message.");
    EXPECT_EQ(TempFiles(), 0u);
    EXPECT_EQ(CMailHandOff::Run({"xdg-email", "--utf8", "--attach", (scratch / "none").string()}), 2);
}
} // namespace
} // namespace quorvane
