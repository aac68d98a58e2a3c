/*
 * Checks how the window behaves when the system or another process interferes with its meeting
 * file: a file size limit, a foreign save and a second start. Answers for dialogs are queued in
 * the user object before the step that needs them, and the messages shown are read back from it.
 * Signal handling, limits and environment belong to the whole process, so the tests that change
 * them also put them back.
 */
#include "UiFixture.h"
#include "platform/qt/CFileWatch.h"
#include "platform/qt/CPrivateTempFolder.h"

#include <QProcess>

#include <csignal>
#include <sys/resource.h>

namespace quorvane
{
// The window and the meeting file on the disk: limits of the system, other programs and other copies.
class MeetingFiles : public UiFixture
{
};

TEST_F(MeetingFiles, SaveAsBeyondTheFileSizeLimitSaysFileTooLargeAndKeepsTheOldFile)
{
    // As from a terminal: the signal of a too large file ends a program that does not ignore it.
    struct sigaction before = {};
    // With no new action given, this only reads the current one.
    sigaction(SIGXFSZ, nullptr, &before);
    std::signal(SIGXFSZ, SIG_DFL);
    StartOnSample();
    struct sigaction now = {};
    sigaction(SIGXFSZ, nullptr, &now);
    // Without this guard, a write past the limit would end the whole test process by the signal.
    const bool ignored = now.sa_handler == SIG_IGN;
    EXPECT_TRUE(ignored);

    const std::string target = PathOf("other.met");
    WriteBytes("other.met", "the old file");
    if (ignored)
    {
        rlimit previous = {};
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        // Only the soft limit drops, to 64 bytes, so the process may raise it again afterwards.
        limited.rlim_cur = 64; // below the meeting
        setrlimit(RLIMIT_FSIZE, &limited);
        user.fileNames.push_back(target);
        EXPECT_TRUE(frame->RunCommand(CommandId::FileSaveAs));
        // Put back before the first ASSERT, which could otherwise leave the test with the limit
        // still in force.
        setrlimit(RLIMIT_FSIZE, &previous);
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_NE(user.messages[0].text.find("File too large"), std::string::npos) << user.messages[0].text;
        EXPECT_EQ(Doc().GetPathName(), PathOf("weekly.met"));
    }
    EXPECT_EQ(FileBytes(target), "the old file");
    sigaction(SIGXFSZ, &before, nullptr);
}

TEST_F(MeetingFiles, AChangeOnTheDiskIsToldOnceWhileTheWindowIsOpen)
{
    StartOnSample();
    const std::string path = PathOf("weekly.met");
    const auto otherProgramSaves = [this, &path](const std::string& title)
    {
        std::unique_ptr<CMeeting> other = SampleMeeting();
        other->SetTitle(title);
        WriteMeeting("weekly.met", *other);
    };
    user.choices.push_back(1); // keep the version open here
    otherProgramSaves("Changed elsewhere");
    // Polls for up to five seconds in steps of 20 ms; qWait runs the event loop, which the window
    // needs to show its message.
    for (int waited = 0; waited < 5000 && user.messages.empty(); waited += 20)
        QTest::qWait(20);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text.rfind("weekly.met was changed on the disk by another program.", 0), 0u);
    EXPECT_EQ(Doc().GetMeeting()->GetTitle(), "Weekly");

    otherProgramSaves("Changed again");
    // Three settle times leave room for a second message to appear if one were coming.
    QTest::qWait(3 * CFileWatch::SETTLE_MS);
    EXPECT_EQ(user.messages.size(), 1u);
}

TEST_F(MeetingFiles, ASecondStartOnAnOpenMeetingBringsItsWindowForward)
{
    // The second start is the program itself, in a process of its own, as the desktop starts it.
    const std::filesystem::path runtime = m_scratch / "xdg-runtime";
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    const QByteArray previousRuntime = qgetenv("XDG_RUNTIME_DIR");
    // Set before the program is built and inherited by the second process below, so both use the
    // same runtime folder.
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.string()));
    CPrivateTempFolder desktopRuntime;
    program = std::make_unique<CVexdalApp>(settings, *this, desktopRuntime, user);
    const std::string path = WriteMeeting("weekly.met", *SampleMeeting());
    ASSERT_TRUE(program->InitInstance({QString::fromStdString(path)}));
    frame = program->MainFrame();
    frame->showMinimized();
    QApplication::processEvents();

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"})
        environment.insert(QString::fromLatin1(name), QString::fromStdString((m_scratch / name).string()));
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(QUORVANE_BINARY), {QString::fromStdString(path)});
    // Waiting has to keep events running here, because this process must be able to answer the
    // second one; a blocking wait would stall the window.
    for (int waited = 0; waited < 10000 && second.state() != QProcess::NotRunning; waited += 20)
        QTest::qWait(20);
    const bool ended = second.state() == QProcess::NotRunning;
    if (!ended)
    {
        second.kill();
        second.waitForFinished();
    }
    EXPECT_TRUE(ended) << "the second start opened the meeting again";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(frame->windowState() & Qt::WindowMinimized);
    // The program uses the local runtime folder, so it must end before that folder goes out of
    // scope.
    program.reset();
    // A null value means the variable was not set at all, which differs from set but empty.
    if (previousRuntime.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", previousRuntime);
}
} // namespace quorvane
