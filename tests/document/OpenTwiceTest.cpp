#include "DocumentFixture.h"
#include "document/CMeetingLock.h"

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvane
{
// One meeting file opened by two copies of the program: the second hears who has it open and chooses.
namespace
{
// Another copy of the program with the meeting open, until it is killed.
class OtherCopy
{
public:
    explicit OtherCopy(const std::string& path)
    {
        int ends[2];
        if (pipe(ends) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0)
        {
            close(ends[0]);
            CMeetingLock lock;
            const char taken = lock.Take(path) ? '1' : '0';
            if (write(ends[1], &taken, 1) != 1)
                _exit(1);
            pause();
            _exit(0);
        }
        close(ends[1]);
        char taken = '0';
        m_locked = read(ends[0], &taken, 1) == 1 && taken == '1';
        close(ends[0]);
    }
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;
    ~OtherCopy() { Kill(); }

    // Ends it as a crash does: its lock file stays behind. Unless reaped, it stays a zombie until its
    // parent collects it.
    void Kill(bool reap = true)
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGKILL);
        if (!reap)
        {
            siginfo_t info = {};
            waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOWAIT);
            return;
        }
        waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }

    pid_t Pid() const { return m_pid; }
    bool Locked() const { return m_locked; }

private:
    pid_t m_pid = 0;
    bool m_locked = false;
};
} // namespace

class OpenTwice : public DocumentFixture
{
protected:
    std::string LockOf(const std::string& name) const { return PathOf("." + name + ".lock"); }

    std::string Question(pid_t pid) const
    {
        const CMeetingLock::Holder self = CMeetingLock::Self();
        return "weekly.met is already open in Quorvane: by " + self.user + " on host " + self.host +
               " (process " + std::to_string(pid) +
               ") since 2026-12-15 09:10.\n\nOpen it read-only, open it anyway, or cancel? Opened twice, the "
               "last save replaces the other.";
    }
};

TEST_F(OpenTwice, OpeningTakesALockBesideTheFileThatGoesWithIt)
{
    Start();
    OpenSample();
    const CMeetingLock::Holder self = CMeetingLock::Self();
    EXPECT_EQ(FileBytes(LockOf("weekly.met")),
              "user=" + self.user + "\nhost=" + self.host + "\npid=" + std::to_string(getpid()) +
                  "\nprogram=" + self.program + "\nsince=2026-12-15 09:10\n");
    // Saved under another name, the lock goes with it; a new meeting has none; closing leaves none.
    ASSERT_TRUE(doc->SaveMeetingFile(PathOf("renamed.met")));
    EXPECT_FALSE(std::filesystem::exists(LockOf("weekly.met")));
    EXPECT_TRUE(std::filesystem::exists(LockOf("renamed.met")));
    doc->NewMeeting(NewMeetingAnswers{});
    EXPECT_FALSE(std::filesystem::exists(LockOf("renamed.met")));
    OpenSample();
    window.reset();
    doc.reset();
    EXPECT_FALSE(std::filesystem::exists(LockOf("weekly.met")));
}

TEST_F(OpenTwice, ASecondOpeningSaysWhoHasItAndOffersReadOnlyAnywayOrCancel)
{
    Start();
    const std::string path = WriteMeeting("weekly.met", *SampleMeeting());
    OtherCopy other(path);
    ASSERT_TRUE(other.Locked());
    const std::string otherLock = FileBytes(LockOf("weekly.met"));

    // Cancel: nothing is opened.
    user.choices.push_back(2);
    EXPECT_FALSE(doc->OpenMeetingFile(path));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, Question(other.Pid()));
    EXPECT_EQ(doc->GetTitle(), "Untitled");
    EXPECT_TRUE(user.fileDialogs.empty());

    // Read-only: the other copy keeps its lock, and Save never goes to the file.
    user.choices.push_back(0);
    ASSERT_TRUE(doc->OpenMeetingFile(path));
    EXPECT_TRUE(doc->IsReadOnly());
    EXPECT_EQ(window->caption, "weekly.met (read-only)");
    doc->OnAddAgendaItem();
    user.fileNames.push_back(path);
    EXPECT_FALSE(doc->OnFileSave());
    ASSERT_EQ(user.fileDialogs.size(), 1u); // Save went to Save As
    EXPECT_EQ(user.messages.back().text, "weekly.met is open read-only. Save it under another name.");
    EXPECT_EQ(ReadMeeting(path)->GetAgendaItems().size(), 2u);
    EXPECT_EQ(FileBytes(LockOf("weekly.met")), otherLock);
    user.fileNames.push_back(PathOf("mine.met"));
    ASSERT_TRUE(doc->OnFileSave());
    EXPECT_FALSE(doc->IsReadOnly());
    EXPECT_EQ(window->caption, "mine.met");
    EXPECT_EQ(FileBytes(LockOf("weekly.met")), otherLock);

    // Saving over the file the other copy has open asks first.
    user.messages.clear();
    user.answers.push_back(IUserInteraction::Answer::No);
    EXPECT_FALSE(doc->SaveMeetingFile(path));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text.rfind("weekly.met is open in Quorvane: by ", 0), 0u);
    EXPECT_EQ(ReadMeeting(path)->GetAgendaItems().size(), 2u);

    // Anyway: the lock is this copy's now.
    user.messages.clear();
    user.choices.push_back(1);
    ASSERT_TRUE(doc->OpenMeetingFile(path));
    EXPECT_EQ(user.messages.size(), 1u);
    EXPECT_FALSE(doc->IsReadOnly());
    EXPECT_NE(FileBytes(LockOf("weekly.met")).find("\npid=" + std::to_string(getpid()) + "\n"),
              std::string::npos);
}

TEST_F(OpenTwice, TheLockOfACopyThatIsGoneCountsForNothing)
{
    Start();
    const std::string path = WriteMeeting("weekly.met", *SampleMeeting());
    OtherCopy other(path);
    ASSERT_TRUE(other.Locked());
    // Killed, and not yet collected by its parent: it has ended all the same.
    other.Kill(false);
    ASSERT_TRUE(std::filesystem::exists(LockOf("weekly.met")));
    EXPECT_TRUE(doc->OpenMeetingFile(path));
    EXPECT_TRUE(user.messages.empty());
    EXPECT_FALSE(doc->IsReadOnly());
    other.Kill();

    // A lock that is not one of ours, or a pipe in its place: someone unknown has it, and nothing hangs.
    doc->NewMeeting(NewMeetingAnswers{});
    WriteBytes(".weekly.met.lock", std::string("\0\1garbage", 9));
    user.choices.push_back(2);
    EXPECT_FALSE(doc->OpenMeetingFile(path));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text.rfind("weekly.met is already open in Quorvane: by an unknown user.", 0),
              0u);
    std::filesystem::remove(LockOf("weekly.met"));
    ASSERT_EQ(mkfifo(LockOf("weekly.met").c_str(), 0600), 0);
    user.choices.push_back(2);
    EXPECT_FALSE(doc->OpenMeetingFile(path));
}
} // namespace quorvane
