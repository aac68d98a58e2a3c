/*
 * Runs the quorvane-convert program as a child process over meeting files on disk and checks its
 * exit code, standard output and standard error. The constructor writes two meetings that share an
 * action, and two of the tests add files of their own before calling Convert. Results are expected
 * on standard output, remarks about skipped files or a shortened list on standard error.
 */
#include "ProgramOutput.h"
#include "library/LibraryFixture.h"
#include "library/SearchHit.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace quorvane
{
using testing::HasSubstr;

namespace
{
// quorvane-convert actions and search over a scratch folder of meetings, with a cache folder of its own.
class ConvertLibraryTest : public LibraryFixture
{
protected:
    ConvertLibraryTest()
    {
        // ProgramOutput::Run passes this process's environment to the child, so the variable must
        // be set before the first Convert.
        setenv("XDG_CACHE_HOME", m_cache.Path().c_str(), 1);
        Write("2026/week1.met", {.title = "First",
                                 .start = Day(2026, 1, 5),
                                 .actions = {{"Call Bo", "Bo;", Day(2026, 1, 9)},
                                             {"Write, \"plan\"", "Ann;", Day(2099, 1, 1)}}});
        // The action repeats week1's title, assignee and due date, so it counts as rolled over
        // once. The discussion holds heating three times, one of them inside an italic group, and
        // the search test expects this meeting ahead of the first.
        Write("2026/week2.met",
              {.title = "Second",
               .start = Day(2026, 1, 12),
               .itemTitle = "Roof",
               .discussion = "{\\rtf1\\ansi The heating, the {\\i heating} and the heating.\\par}",
               .actions = {{"Call Bo", "Bo;", Day(2026, 1, 9)}}});
    }

    static ProgramOutput Convert(std::vector<std::string> args)
    {
        args.insert(args.begin(), QUORVANE_CONVERT);
        return ProgramOutput::Run(args);
    }
};

TEST_F(ConvertLibraryTest, ListsTheOpenActionsAsTextCsvAndJson)
{
    const ProgramOutput text = Convert({"actions", Folder()});
    ASSERT_EQ(text.exitCode, 0) << text.error;
    EXPECT_THAT(text.output,
                testing::StartsWith("Due         Action         Assignees  Meeting  Held      "));
    // Listed once, from the meeting it rolled over into.
    EXPECT_THAT(text.output,
                HasSubstr("\n2026-01-09  Call Bo        Bo;        Second   2026-01-12 00:00  1  "));
    // Equal positions mean one occurrence at most, and the check above rules out none.
    EXPECT_EQ(text.output.find("Call Bo"), text.output.rfind("Call Bo"));

    const ProgramOutput csv = Convert({"actions", Folder(), "--csv"});
    ASSERT_EQ(csv.exitCode, 0) << csv.error;
    // The comma and quotes in the title call for a quoted field with its inner quotes doubled, and
    // the due date in 2099 keeps the action from being overdue.
    EXPECT_THAT(csv.output,
                HasSubstr("\r\n2099-01-01,\"Write, \"\"plan\"\"\",Ann;,First,2026-01-05 00:00,0,no,"));

    const ProgramOutput json = Convert({"actions", Folder(), "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.error;
    EXPECT_THAT(json.output, HasSubstr("\"title\": \"Call Bo\""));
    EXPECT_THAT(json.output, HasSubstr("\"rolledOver\": 1"));
    EXPECT_THAT(json.output, HasSubstr("\"overdue\": true"));

    EXPECT_EQ(Convert({"actions", Folder(), "--json", "--csv"}).exitCode, 5);
    EXPECT_EQ(Convert({"actions"}).exitCode, 5);
}

TEST_F(ConvertLibraryTest, SearchesRankedWithTheWordsMarkedAndNamesSkippedFiles)
{
    std::ofstream(Folder() + "/broken.met") << "no meeting";
    const ProgramOutput found = Convert({"search", Folder(), "heating"});
    ASSERT_EQ(found.exitCode, 0) << found.error;
    EXPECT_EQ(found.output, "Second (2026-01-12 00:00) - Roof\n"
                            "  The [heating], the [heating] and the [heating].\n"
                            "  " +
                                Folder() +
                                "/2026/week2.met\n"
                                "First (2026-01-05 00:00) - Budget\n"
                                "  We talked about the [heating] system.\n"
                                "  " +
                                Folder() + "/2026/week1.met\n");
    // The broken file is named here but does not fail the search, which exited with 0 above.
    EXPECT_THAT(found.error, HasSubstr("Skipped " + Folder() + "/broken.met: "));

    EXPECT_EQ(Convert({"search", Folder(), "nothing-like-this"}).output, "");
    const ProgramOutput empty = Convert({"search", Folder(), " "});
    EXPECT_EQ(empty.exitCode, 5);
    EXPECT_THAT(empty.error, HasSubstr("Type the words to find."));
    EXPECT_EQ(Convert({"search", Folder()}).exitCode, 5);
}
TEST_F(ConvertLibraryTest, PrintsTheBestHitsAndSaysWhenMoreItemsHoldTheWords)
{
    std::vector<Action> actions;
    // These matches plus the two meetings from the constructor exceed MOST_SHOWN, so the list has
    // to be cut.
    for (std::size_t i = 0; i < SearchHit::MOST_SHOWN; ++i)
        actions.push_back({"Mend the heating " + std::to_string(i), "Bo;", Day(2026, 2, 1)});
    Write("2026/week3.met", {.title = "Third", .start = Day(2026, 1, 19), .actions = actions});

    const ProgramOutput found = Convert({"search", Folder(), "heating"});
    ASSERT_EQ(found.exitCode, 0) << found.error;
    // A hit takes three lines (heading, excerpt and path), so 200 hits give 600.
    EXPECT_EQ(std::count(found.output.begin(), found.output.end(), '\n'), 3 * SearchHit::MOST_SHOWN);
    EXPECT_THAT(found.error, HasSubstr("More than 200 items hold these words; the 200 that match best are "
                                       "printed.\n"));
}

} // namespace
} // namespace quorvane
