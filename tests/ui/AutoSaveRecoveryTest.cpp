#include "UiFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QMessageBox>

#include <filesystem>
#include <fstream>

namespace quorvane
{
class AutoSaveRecovery : public UiFixture
{
protected:
    // Presses the button of the recovery question with the given text.
    static void Answer(const QString& button)
    {
        OnNextModal(
            [button](QWidget* widget)
            {
                auto* box = qobject_cast<QMessageBox*>(widget);
                ASSERT_NE(box, nullptr) << "no recovery question";
                question = box->text();
                EXPECT_EQ(box->windowTitle(), QStringLiteral("Quorvane"));
                for (QAbstractButton* candidate : box->buttons())
                {
                    if (candidate->text() == button)
                        return candidate->click();
                }
                ADD_FAILURE() << "no button " << button.toStdString();
                box->reject();
            });
    }

    // The text of the last recovery question answered.
    static inline QString question;

    static void ExpectNoQuestion()
    {
        OnNextModal(
            [](QWidget* widget)
            {
                if (widget == nullptr)
                    return;
                ADD_FAILURE() << "unexpected question: " << widget->windowTitle().toStdString();
                widget->close();
            });
    }

    // A meeting file, and an automatic save of it with another title, left behind as a crash leaves it.
    void Crash(const std::string& source = "weekly.met")
    {
        if (!source.empty())
        {
            sourcePath = WriteMeeting(source, *SampleMeeting());
            std::filesystem::last_write_time(sourcePath, std::filesystem::file_time_type::clock::now() -
                                                             std::chrono::minutes(5));
        }
        auto changed = SampleMeeting();
        changed->SetTitle("Unsaved changes");
        std::filesystem::copy_file(WriteMeeting("changed.met", *changed), AutoSavePath());
        std::filesystem::remove(PathOf("changed.met"));
        std::ofstream(AutoSavePath() + ".source") << sourcePath;
    }

    // Where a crashed copy left its automatic save (the name of an earlier version of the program).
    std::string AutoSavePath() const { return PrivateFolder() + "/" + CVexdalDoc::AUTO_SAVE_NAME; }
    // This run's own automatic save.
    std::string OwnAutoSave(const CVexdalApp& copy) const
    {
        return PrivateFolder() + "/" + copy.Document().GetAutoSaveName();
    }

    // The automatic saves and their records in the private folder (lock files left out).
    std::vector<std::string> PrivateNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(PrivateFolder()))
        {
            if (entry.path().extension() != ".lock")
                names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Lets the copy's automatic save run at once and waits for it.
    void AutoSaveNow(const CVexdalApp& copy)
    {
        auto* timer = copy.MainFrame()->findChild<QTimer*>(QStringLiteral("autoSaveTimer"));
        timer->start(1);
        QTRY_VERIFY(std::filesystem::exists(OwnAutoSave(copy) + ".source"));
        timer->stop();
    }

    QString Title() const { return Find<QComboBox>("title")->currentText(); }

    std::string sourcePath;
};

TEST_F(AutoSaveRecovery, RecoverBringsBackTheChangesMarkedUnsaved)
{
    Crash();
    Answer(QStringLiteral("&Recover"));
    StartProgram({QString::fromStdString(sourcePath)});
    EXPECT_EQ(Title(), QStringLiteral("Unsaved changes"));
    EXPECT_EQ(RootLabel(), QStringLiteral("Unsaved changes"));
    EXPECT_EQ(Doc().GetPathName(), sourcePath);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(ReadMeeting(sourcePath)->GetTitle(), "Weekly"); // the file waits for the user's save
}

TEST_F(AutoSaveRecovery, RecoveredChangesSurviveASecondCrashUntilTheyAreSaved)
{
    Crash();
    Answer(QStringLiteral("&Recover"));
    StartProgram({QString::fromStdString(sourcePath)});
    ASSERT_EQ(Title(), QStringLiteral("Unsaved changes"));

    // Gone again before the first automatic save of this run: the changes are offered once more.
    program.reset();
    Answer(QStringLiteral("&Recover"));
    StartProgram({QString::fromStdString(sourcePath)});
    EXPECT_EQ(Title(), QStringLiteral("Unsaved changes"));
    EXPECT_TRUE(user.answers.empty());

    // This run's automatic save takes them over: one copy of the changes, not two.
    AutoSaveNow(*program);
    EXPECT_EQ(PrivateNames(),
              (std::vector<std::string>{Doc().GetAutoSaveName(), Doc().GetAutoSaveName() + ".source"}));
    EXPECT_EQ(ReadMeeting(OwnAutoSave(*program))->GetTitle(), "Unsaved changes");

    // Saved to the file: nothing is kept any more.
    ASSERT_TRUE(frame->RunCommand(CommandId::FileSave));
    EXPECT_TRUE(PrivateNames().empty());
    EXPECT_EQ(ReadMeeting(sourcePath)->GetTitle(), "Unsaved changes");
}

TEST_F(AutoSaveRecovery, RecoveredChangesGiveUpAtCloseGoWithTheirAutomaticSave)
{
    Crash();
    Answer(QStringLiteral("&Recover"));
    StartProgram({QString::fromStdString(sourcePath)});
    EXPECT_EQ(PrivateNames().size(), 2u); // still kept
    user.answers.push_back(IUserInteraction::Answer::No);
    EXPECT_TRUE(frame->close());
    program.reset();
    EXPECT_TRUE(PrivateNames().empty());
    ExpectNoQuestion();
    StartProgram({QString::fromStdString(sourcePath)});
    EXPECT_EQ(Title(), QStringLiteral("Weekly"));
}

TEST_F(AutoSaveRecovery, EveryRunningCopyKeepsItsOwnAndOnlyThoseOfEndedCopiesAreOffered)
{
    StartOnSample();
    Find<QComboBox>("title")->setEditText(QStringLiteral("First copy's changes"));
    AutoSaveNow(*program);

    // A second copy starts while the first runs: nothing of the first is offered or touched.
    ExpectNoQuestion();
    auto second = std::make_unique<CVexdalApp>(settings, *this, runtimeFolder, user);
    ASSERT_TRUE(second->InitInstance({QString::fromStdString(WriteMeeting("other.met", *SampleMeeting()))}));
    QApplication::processEvents();
    second->MainFrame()
        ->findChild<QComboBox*>(QStringLiteral("title"))
        ->setEditText(QStringLiteral("Second's"));
    AutoSaveNow(*second);
    EXPECT_NE(OwnAutoSave(*second), OwnAutoSave(*program));
    EXPECT_EQ(ReadMeeting(OwnAutoSave(*program))->GetTitle(), "First copy's changes");
    EXPECT_EQ(ReadMeeting(OwnAutoSave(*second))->GetTitle(), "Second's");

    // The second closes normally, its changes given up: the first's automatic save stays.
    user.answers.push_back(IUserInteraction::Answer::No);
    EXPECT_TRUE(second->MainFrame()->close());
    second.reset();
    EXPECT_EQ(ReadMeeting(OwnAutoSave(*program))->GetTitle(), "First copy's changes");
    EXPECT_EQ(PrivateNames().size(), 2u);

    // The first crashes: the next start offers its changes; discarded, they never come back.
    program.reset();
    Answer(QStringLiteral("&Discard"));
    StartProgram();
    EXPECT_TRUE(PrivateNames().empty());
    program.reset();
    ExpectNoQuestion();
    StartProgram();
}

TEST_F(AutoSaveRecovery, RecoverOpensTheFileTheChangesBelongTo)
{
    Crash();
    const std::string other = WriteMeeting("other.met", *SampleMeeting());
    Answer(QStringLiteral("&Recover"));
    StartProgram({QString::fromStdString(other)});
    EXPECT_EQ(Doc().GetPathName(), sourcePath);
    EXPECT_EQ(Title(), QStringLiteral("Unsaved changes"));
}

TEST_F(AutoSaveRecovery, AnUntitledMeetingComesBackUntitled)
{
    Crash("");
    Answer(QStringLiteral("&Recover"));
    StartProgram();
    EXPECT_EQ(Doc().GetTitle(), "Untitled");
    EXPECT_EQ(Title(), QStringLiteral("Unsaved changes"));
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(AutoSaveRecovery, DiscardDeletesAndLaterKeepsForTheNextStart)
{
    Crash();
    Answer(QStringLiteral("Decide &Later"));
    StartProgram({QString::fromStdString(sourcePath)});
    EXPECT_EQ(Title(), QStringLiteral("Weekly"));
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(PrivateNames(), (std::vector<std::string>{"VexdalAutoSave.met", "VexdalAutoSave.met.source"}));

    // This run saves automatically and closes normally; the kept changes are still offered.
    Find<QComboBox>("title")->setEditText(QStringLiteral("Edited"));
    AutoSaveNow(*program);
    user.answers.push_back(IUserInteraction::Answer::No);
    EXPECT_TRUE(frame->close());
    program.reset();
    EXPECT_EQ(PrivateNames().size(), 2u);

    Answer(QStringLiteral("&Discard"));
    StartProgram({QString::fromStdString(sourcePath)});
    EXPECT_EQ(Title(), QStringLiteral("Weekly"));
    EXPECT_TRUE(PrivateNames().empty());
}

TEST_F(AutoSaveRecovery, NothingIsOfferedWhenTheFileHasTheChanges)
{
    // The same bytes as the file: the meeting was saved after its last automatic save.
    sourcePath = WriteMeeting("weekly.met", *SampleMeeting());
    std::filesystem::copy_file(sourcePath, AutoSavePath());
    std::ofstream(AutoSavePath() + ".source") << sourcePath;
    ExpectNoQuestion();
    StartProgram({QString::fromStdString(sourcePath)});
    EXPECT_TRUE(PrivateNames().empty());
}

TEST_F(AutoSaveRecovery, ChangesOfAFileWrittenSinceComeBackBesideIt)
{
    // Another program wrote the file after the crashed copy's last automatic save: neither is lost.
    Crash();
    std::filesystem::last_write_time(sourcePath,
                                     std::filesystem::file_time_type::clock::now() + std::chrono::minutes(5));
    Answer(QStringLiteral("&Recover"));
    StartProgram({QString::fromStdString(sourcePath)});
    EXPECT_TRUE(question.contains(QStringLiteral("The file has been changed since then")))
        << question.toStdString();
    EXPECT_EQ(Title(), QStringLiteral("Unsaved changes"));
    EXPECT_TRUE(Doc().GetPathName().empty());
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(ReadMeeting(sourcePath)->GetTitle(), "Weekly");
}

TEST_F(AutoSaveRecovery, ASaveOrANormalCloseRemovesTheAutomaticSave)
{
    StartOnSample();
    Find<QComboBox>("title")->setEditText(QStringLiteral("Edited"));
    AutoSaveNow(*program);
    std::ifstream record(OwnAutoSave(*program) + ".source");
    std::string recorded;
    std::getline(record, recorded);
    EXPECT_EQ(recorded, PathOf("weekly.met"));

    EXPECT_TRUE(frame->RunCommand(CommandId::FileSave));
    EXPECT_TRUE(PrivateNames().empty());

    Find<QComboBox>("title")->setEditText(QStringLiteral("Edited again"));
    AutoSaveNow(*program);
    user.answers.push_back(IUserInteraction::Answer::No);
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(PrivateNames().empty());
}
} // namespace quorvane
