#include "UiFixture.h"

#include <csignal>
#include <sys/resource.h>

// The window and the meeting file on the disk: limits of the system, other programs and other copies.
class MeetingFiles : public UiFixture
{
};

TEST_F(MeetingFiles, SaveAsBeyondTheFileSizeLimitSaysFileTooLargeAndKeepsTheOldFile)
{
    // As from a terminal: the signal of a too large file ends a program that does not ignore it.
    struct sigaction before = {};
    sigaction(SIGXFSZ, nullptr, &before);
    std::signal(SIGXFSZ, SIG_DFL);
    StartOnSample();
    struct sigaction now = {};
    sigaction(SIGXFSZ, nullptr, &now);
    const bool ignored = now.sa_handler == SIG_IGN;
    EXPECT_TRUE(ignored);

    const std::string target = PathOf("other.met");
    WriteBytes("other.met", "the old file");
    if (ignored)
    {
        rlimit previous = {};
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        limited.rlim_cur = 64; // below the meeting
        setrlimit(RLIMIT_FSIZE, &limited);
        user.fileNames.push_back(target);
        EXPECT_TRUE(frame->RunCommand(quorvane::CommandId::FileSaveAs));
        setrlimit(RLIMIT_FSIZE, &previous);
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_NE(user.messages[0].text.find("File too large"), std::string::npos) << user.messages[0].text;
        EXPECT_EQ(Doc().GetPathName(), PathOf("weekly.met"));
    }
    EXPECT_EQ(FileBytes(target), "the old file");
    sigaction(SIGXFSZ, &before, nullptr);
}
