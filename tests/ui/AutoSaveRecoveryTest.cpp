#include "UiFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QMessageBox>

#include <filesystem>
#include <fstream>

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

    std::string AutoSavePath() const { return PrivateFolder() + "/" + CVexdalDoc::AUTO_SAVE_NAME; }

    std::vector<std::string> PrivateNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(PrivateFolder()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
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
    EXPECT_TRUE(PrivateNames().empty());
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
    ASSERT_EQ(PrivateNames().size(), 2u); // moved aside with its record, out of this run's way
    EXPECT_EQ(PrivateNames()[0].rfind("Unsaved-", 0), 0u);

    // This run saves automatically and closes normally; the kept changes are still offered.
    frame->findChild<QTimer*>(QStringLiteral("autoSaveTimer"))->setInterval(1);
    QTRY_VERIFY(std::filesystem::exists(AutoSavePath() + ".source"));
    user.answers.clear();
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

    // Older than the file: saved since.
    program.reset();
    Crash();
    std::filesystem::last_write_time(sourcePath,
                                     std::filesystem::file_time_type::clock::now() + std::chrono::minutes(5));
    ExpectNoQuestion();
    StartProgram({QString::fromStdString(sourcePath)});
    EXPECT_EQ(Title(), QStringLiteral("Weekly"));
    EXPECT_TRUE(PrivateNames().empty());
}

TEST_F(AutoSaveRecovery, ASaveOrANormalCloseRemovesTheAutomaticSave)
{
    StartOnSample();
    Find<QComboBox>("title")->setEditText(QStringLiteral("Edited"));
    auto* timer = frame->findChild<QTimer*>(QStringLiteral("autoSaveTimer"));
    timer->setInterval(1);
    QTRY_VERIFY(std::filesystem::exists(AutoSavePath()));
    timer->stop();
    std::ifstream record(AutoSavePath() + ".source");
    std::string recorded;
    std::getline(record, recorded);
    EXPECT_EQ(recorded, PathOf("weekly.met"));

    EXPECT_TRUE(frame->RunCommand(quorvane::CommandId::FileSave));
    EXPECT_TRUE(PrivateNames().empty());

    Find<QComboBox>("title")->setEditText(QStringLiteral("Edited again"));
    timer->start();
    QTRY_VERIFY(std::filesystem::exists(AutoSavePath()));
    timer->stop();
    user.answers.push_back(quorvane::IUserInteraction::Answer::No);
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(PrivateNames().empty());
}
