/*
 * Runs the converter's "new" command as a separate process and compares the meeting it writes with
 * the one CVexdalDoc builds inside the test from the same answers. The fixture's constructor first
 * saves a template and an earlier meeting in a scratch folder, and the tests name these, or
 * damaged files, on the command line. Further tests check how the output name is adjusted and
 * which exit code and message a failure gives.
 */
#include "ProgramOutput.h"
#include "ScratchFolder.h"
#include "document/CMeetingFile.h"
#include "document/CMemorySettingsStore.h"
#include "document/CVexdalDoc.h"
#include "document/FakeUser.h"
#include "model/CActionItem.h"
#include "model/CAgendaItem.h"
#include "model/CMeeting.h"
#include "platform/ITempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace quorvane
{
namespace
{
class ConvertNew : public ::testing::Test, public ITempFolder
{
protected:
    ConvertNew()
    {
        // Were the tool to touch the user's settings, they would show up here.
        setenv("XDG_CONFIG_HOME", (m_folder / "config").c_str(), 1);

        CMeeting board;
        board.SetTitle("Board");
        // The default start is copied and only its time changed, so the date stays the one a new
        // CMeeting chose.
        DateTime start = board.GetStart();
        start.hour = 14;
        start.minute = 0;
        board.SetStart(start);
        DateTime end = board.GetEnd();
        end.hour = 15;
        end.minute = 30;
        board.SetEnd(end);
        board.AppendAgendaItem(std::make_unique<CAgendaItem>(&board)).SetTitle("Welcome");
        Write("board.mtt", board);

        CMeeting earlier;
        earlier.SetTitle("Steering");
        earlier.SetLocation("Hall");
        earlier.SetAttendees({{"Bo", "bo@x", 1}});
        // The append call takes ownership and returns a reference to the stored item, which is why
        // plans can still be filled afterwards.
        auto& plans = earlier.AppendAgendaItem(std::make_unique<CAgendaItem>(&earlier));
        plans.SetTitle("Plans");
        auto& budget = plans.AppendSubItem(std::make_unique<CAgendaItem>(&plans));
        budget.SetTitle("Budget");
        budget.AppendActionItem(std::make_unique<CActionItem>(&budget)).SetTitle("Call the bank");
        // This action is completed while "Call the bank" stays open, so the earlier meeting holds
        // both kinds when it is rolled over.
        plans.AppendActionItem(std::make_unique<CActionItem>(&plans)).SetCompleted(true);
        Write("steering.met", earlier);
    }

    std::string File(const std::string& name) const { return (m_folder / name).string(); }

    void Write(const std::string& name, const CMeeting& meeting)
    {
        // ASSERT_TRUE returns from the enclosing function, so it needs one that returns void and
        // cannot stand in the constructor itself. A failure here ends only this call, and the
        // constructor carries on.
        ASSERT_TRUE(CMeetingFile::Write(File(name), meeting, CAtomicFileWriter::Links::Follow).Ok());
    }

    static ProgramOutput Convert(std::vector<std::string> args)
    {
        args.insert(args.begin(), {QUORVANE_CONVERT, "new"});
        return ProgramOutput::Run(args);
    }

    static std::string Bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The File > New command of the program with the same answers, saved with Save As.
    std::string MenuCommand(const NewMeetingAnswers& answers, const std::string& out)
    {
        std::vector<std::string> log;
        CMemorySettingsStore settings;
        FakeUser user(log, &settings);
        CVexdalDoc doc(settings, user, *this);
        doc.StartNewDocument(); // the first start
        // Queued after the first start and before File > New, so the answers are there for the
        // second call.
        user.newMeetings.push_back(answers);
        doc.StartNewDocument(); // File > New
        user.fileNames.push_back(out);
        EXPECT_TRUE(doc.OnFileSave());
        return Bytes(out);
    }

    // The fixture is itself the temporary folder given to the document, which keeps MenuCommand's
    // files inside the scratch folder.
    ResultOf<std::string> Path() override { return m_folder.Path().string(); }

    ScratchFolder m_folder;
};
} // namespace

TEST_F(ConvertNew, MakesTheMeetingTheNewCommandMakes)
{
    NewMeetingAnswers answers;
    answers.templatePath = File("board.mtt");
    answers.rollOverPath = File("steering.met");
    answers.useTemplate = true;
    answers.useRollOver = true;

    for (const bool keepDetails : {false, true})
    {
        SCOPED_TRACE(keepDetails);
        // The menu's answer is the reverse of the tool's option. Without --keep-template-details
        // the earlier meeting's title "Steering" wins; with it the template's "Board" stays.
        answers.overrideTemplate = !keepDetails;
        std::vector<std::string> args = {File("tool.met"), "--template", answers.templatePath, "--roll-over",
                                         answers.rollOverPath};
        if (keepDetails)
            args.push_back("--keep-template-details");
        const ProgramOutput run = Convert(args);
        ASSERT_EQ(run.exitCode, 0) << run.error;
        EXPECT_EQ(Bytes(File("tool.met")), MenuCommand(answers, File("menu.met")));

        CMeeting made;
        ASSERT_TRUE(CMeetingFile::Read(File("tool.met"), made).Ok());
        EXPECT_EQ(made.GetTitle(), keepDetails ? "Board" : "Steering");
        EXPECT_EQ(made.GetAgendaItems().at(0)->GetTitle(), "Last Meetings Minutes");
        // Follows the first child down from "Last Meetings Minutes" through two levels of
        // sub-items, matching Plans and Budget in steering.met, to the open action.
        EXPECT_EQ(made.GetAgendaItems()
                      .at(0)
                      ->GetSubItems()
                      .at(0)
                      ->GetSubItems()
                      .at(0)
                      ->GetActionItems()
                      .at(0)
                      ->GetTitle(),
                  "Call the bank");
        EXPECT_EQ(made.GetAgendaItems().at(1)->GetTitle(), "Welcome");
    }
    EXPECT_FALSE(std::filesystem::exists(m_folder / "config")); // the user's settings were left alone
}

TEST_F(ConvertNew, OutputNameIsFixedAsSaveFixesIt)
{
    // The two names are mended in opposite ways: "weekly." gains its missing "met", while
    // "plan.mtt.met" loses the ".met" after an extension that already counts.
    ASSERT_EQ(Convert({File("weekly.")}).exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(File("weekly.met")));
    ASSERT_EQ(Convert({File("plan.mtt.met")}).exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(File("plan.mtt")));
}

TEST_F(ConvertNew, FailuresGiveTheToolsExitCodesAndWriteNothing)
{
    std::ofstream(File("notes.txt")) << "plain text";
    // Forty bytes keep the beginning of a real meeting file, so it is recognised and then found
    // incomplete. That gives exit code 3, where plain text gives 2.
    const std::string cut = Bytes(File("steering.met")).substr(0, 40);
    std::ofstream(File("cut.met"), std::ios::binary) << cut;
    const struct
    {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{}, 5, "usage"},
        {{File("out.met"), "--bogus"}, 5, "Unknown option '--bogus'"},
        {{File("out.met"), "--template"}, 5, "needs a value"},
        {{File("out.met"), File("other.met")}, 5, "usage"},
        {{File("out.met"), "--template", File("gone.mtt")}, 1, "was not found"},
        {{File("out.met"), "--roll-over", File("notes.txt")}, 2, "not a Pellimore File"},
        {{File("out.met"), "--template", File("cut.met")}, 3, "appears to be corrupted"},
        {{File("no folder/out.met")}, 4, "The meeting could not be saved to"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message);
        const ProgramOutput run = Convert(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.error.find(c.message), std::string::npos) << run.error;
        EXPECT_FALSE(std::filesystem::exists(File("out.met")));
    }
}
} // namespace quorvane
