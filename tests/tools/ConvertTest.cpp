/*
 * Runs the converter as a child process and checks what a caller sees: exit code, standard output,
 * standard error and the files left behind. Meetings are taken from MET to JSON and back and
 * compared with stored fixtures, while small handwritten JSON files probe defaults and bad values.
 * The later tests make the system refuse writes or memory, through size limits, permissions and
 * address-space limits, and require that a failed run leaves no partial result. Most tests work in
 * a fresh scratch folder, so counting its entries reveals leftover temporary files.
 */
#include "AddressSpaceLimit.h"
#include "FileSizeLimit.h"
#include "OtherUser.h"
#include "ProgramOutput.h"
#include "ScratchFolder.h"
#include "model/CAgendaItem.h"
#include "model/CMeeting.h"
#include "model/CMinutesArchive.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace quorvane
{
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace
{
const fs::path DATA = fs::path(QUORVANE_TEST_DATA) / "model";

void WriteFile(const fs::path& path, const std::string& bytes)
{
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before a converter can be started on it.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Standard input is empty unless a test names a file, so a run never waits for a terminal.
ProgramOutput Convert(std::vector<std::string> args, const std::string& input = "/dev/null")
{
    args.insert(args.begin(), QUORVANE_CONVERT);
    return ProgramOutput::Run(args, input);
}

std::size_t FileCount(const fs::path& dir)
{
    // Counts direct entries only, and a subfolder counts as one.
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

std::vector<fs::path> Fixtures()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(DATA))
        if (entry.path().extension() == ".met")
            files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the runs and their traces come in the same
    // order everywhere.
    std::sort(files.begin(), files.end());
    return files;
}
} // namespace

TEST(Convert, JsonThenMetGivesBackEveryFixture)
{
    ScratchFolder dir;
    const std::vector<fs::path> fixtures = Fixtures();
    // Without this, a missing or emptied data folder would let the loop below pass without
    // checking anything.
    ASSERT_GE(fixtures.size(), 5u);
    for (const fs::path& fixture : fixtures)
    {
        SCOPED_TRACE(fixture.filename().string());
        const ProgramOutput json = Convert({"json", fixture.string()});
        ASSERT_EQ(json.exitCode, 0) << json.error;
        WriteFile(dir / "a.json", json.output);
        ASSERT_EQ(Convert({"met", (dir / "a.json").string(), (dir / "a.met").string()}).exitCode, 0);
        const std::string original = Slurp(fixture.string());
        const std::string written = Slurp((dir / "a.met").string());
        Json parsed = Json::parse(json.output);
        if (parsed["version"] == 3)
        {
            // A version 3 file has to survive the round trip byte for byte, which is stricter than
            // having equal JSON.
            EXPECT_EQ(written, original);
            continue;
        }
        // Older files come back as version 3, which keeps neither the start's seconds nor anything lost.
        const ProgramOutput again = Convert({"json", (dir / "a.met").string()});
        // Turns the first JSON into the expected one. Assigning to a key that is already there
        // keeps its place, which matters because the comparison respects order.
        parsed["version"] = 3;
        parsed["start"]["second"] = 0;
        EXPECT_EQ(Json::parse(again.output), parsed);
    }
}

TEST(Convert, PrintsKeysInOrder)
{
    const ProgramOutput run = Convert({"json", (DATA / "weekly.met").string()});
    ASSERT_EQ(run.exitCode, 0) << run.error;
    std::ifstream expected(DATA / "weekly.json");
    // ordered_json compares objects key by key in order.
    EXPECT_EQ(Json::parse(run.output), Json::parse(expected));
    // rfind from position 0 tests for a prefix. Parsing discards white space, so only this check
    // on the raw text shows that the output is compact.
    EXPECT_EQ(run.output.rfind("{\"version\":3,\"title\":\"Weekly Meeting\",\"start\":{\"year\":2026,", 0),
              0u);
}

TEST(Convert, MissingKeysTakeTheDefaultsOfNewItems)
{
    ScratchFolder dir;
    // Each list holds one empty object, so one conversion brings out the defaults of an agenda
    // item, a sub-item, an action and an attendee.
    WriteFile(dir / "in.json", R"({"agenda":[{"subItems":[{}],"actions":[{}]}],"attendees":[{}]})");
    ASSERT_EQ(Convert({"met", (dir / "in.json").string(), (dir / "out.met").string()}).exitCode, 0);
    const Json meeting = Json::parse(Convert({"json", (dir / "out.met").string()}).output);
    EXPECT_EQ(meeting["title"], "");
    EXPECT_EQ(meeting["attendees"][0], Json::parse(R"({"name":"","contact":"","present":1})"));
    const Json& item = meeting["agenda"][0];
    EXPECT_EQ(item["reserved"], 15);
    EXPECT_EQ(item["pageBreakBefore"], false);
    EXPECT_EQ(item["discussion"], "");
    EXPECT_EQ(item["subItems"][0]["speaker"], "");
    EXPECT_EQ(item["actions"][0]["completed"], false);
    EXPECT_EQ(item["actions"][0]["due"]["year"], meeting["start"]["year"]); // today, like the meeting
    // A new meeting starts on a full or half hour, whatever the time of the run, so both values
    // are accepted.
    const int minute = meeting["start"]["minute"];
    EXPECT_TRUE(minute == 0 || minute == 30);
}

TEST(Convert, TheStartsDayOfTheWeekFollowsItsDate)
{
    ScratchFolder dir;
    // The input claims weekday 1, but 29 February 2024 was a Thursday. Counting from Sunday as 0
    // that is 4, so the stored value must come from the date and not from the input.
    WriteFile(dir / "in.json", R"({"start":{"year":2024,"month":2,"dayOfWeek":1,"day":29}})");
    ASSERT_EQ(Convert({"met", (dir / "in.json").string(), (dir / "out.met").string()}).exitCode, 0);
    const Json meeting = Json::parse(Convert({"json", (dir / "out.met").string()}).output);
    EXPECT_EQ(meeting["start"]["dayOfWeek"], 4); // a Thursday
}

TEST(Convert, ReadsJsonFromStandardInput)
{
    ScratchFolder dir;
    // "-" takes the place of the JSON path, and the second argument of Convert supplies the file
    // as standard input.
    const ProgramOutput run =
        Convert({"met", "-", (dir / "out.met").string()}, (DATA / "small-v3.json").string());
    ASSERT_EQ(run.exitCode, 0) << run.error;
    EXPECT_EQ(Slurp((dir / "out.met").string()), Slurp((DATA / "small-v3.met").string()));
}

TEST(Convert, FailuresGiveTheirExitCodeAndMessage)
{
    ScratchFolder dir;
    const std::string weekly = Slurp((DATA / "weekly.met").string());
    // Half a meeting file still starts like one, so it must be reported as corrupted (3), while
    // the typed text is no meeting file at all (2).
    WriteFile(dir / "cut.met", weekly.substr(0, weekly.size() / 2));
    WriteFile(dir / "text.met", "Minutes, typed by hand.\n");
    WriteFile(dir / "bad.json", "{\"title\": ");
    WriteFile(dir / "type.json", R"({"title": 5})");
    // Well-formed JSON, but 3000000000 is above 2147483647, the largest signed 32-bit number.
    WriteFile(dir / "range.json", R"({"agenda":[{"reserved": 3000000000}]})");
    WriteFile(dir / "base64.json", R"({"agenda":[{"discussion": "not base64!"}]})");
    WriteFile(dir / "list.json", R"([1, 2])");
    const std::string missing = (dir / "missing.met").string();
    const std::string out = (dir / "out.met").string();

    struct Case
    {
        std::vector<std::string> args;
        int exitCode;
        std::string message; // contained in standard error
    };
    // The codes fall into groups: 1 for input that cannot be read, 2 and 3 for a foreign or
    // damaged meeting file, 4 for output that cannot be written, 5 for bad JSON or wrong
    // arguments. In the last case "--" ends the options, so "--no-such-file" is taken as a file
    // name and gives 1, not 5.
    const Case cases[] = {
        {{"json", missing}, 1, missing + " was not found."},
        {{"json", dir.Path().string()}, 1, "Is a directory"},
        {{"met", missing, out}, 1, missing + " was not found."},
        {{"json", (dir / "text.met").string()}, 2, "The file being loaded is not a Pellimore File.\n"},
        {{"json", (dir / "cut.met").string()}, 3, "The file being loaded appears to be corrupted.\n"},
        {{"met", (DATA / "small-v3.json").string(), (dir / "no" / "such" / "x.met").string()},
         4,
         "x.met.\nNo such file or directory."},
        {{"met", (dir / "bad.json").string(), out}, 5, "Bad JSON"},
        {{"met", (dir / "type.json").string(), out}, 5, "\"title\""},
        {{"met", (dir / "range.json").string(), out}, 5, "\"reserved\""},
        {{"met", (dir / "base64.json").string(), out}, 5, "\"discussion\""},
        {{"met", (dir / "list.json").string(), out}, 5, "object"},
        {{}, 5, "usage"},
        {{"frobnicate"}, 5, "usage"},
        {{"json"}, 5, "usage"},
        {{"met", "a"}, 5, "usage"},
        {{"rtf", "a", "b", "--frobnicate"}, 5, "Unknown option '--frobnicate'"},
        {{"new", "a.met", "--template"}, 5, "Option '--template' needs a value"},
        {{"json", "--", "--no-such-file"}, 1, "--no-such-file"},
    };
    for (const Case& c : cases)
    {
        // The label is built only from arguments that exist, since one case has none and others
        // have just one.
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        const ProgramOutput run = Convert(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE(run.error.find(c.message), std::string::npos) << run.error;
        EXPECT_TRUE(run.output.empty());
    }
    // Several cases name this same output, so one look after the loop covers them all.
    EXPECT_FALSE(fs::exists(out));
}

TEST(Convert, HelpAndVersionGoToStandardOutput)
{
    struct Case
    {
        std::vector<std::string> args;
        std::string output; // contained in standard output
    };
    // The last two cases show that --help after a command selects that command's usage, even when
    // other arguments come before it.
    const Case cases[] = {
        {{"--help"}, "quorvane-convert tasks MEETING OUTDIR"},
        {{"--version"}, "quorvane-convert 1."},
        {{"rtf", "--help"}, "usage: quorvane-convert rtf MEETING OUT.rtf [--page-markers]"},
        {{"new", "x.met", "--help"}, "usage: quorvane-convert new OUT.met"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.args[0]);
        const ProgramOutput run = Convert(c.args);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_NE(run.output.find(c.output), std::string::npos) << run.output;
        EXPECT_TRUE(run.error.empty()) << run.error;
    }
}

TEST(Convert, OutputBeyondTheFileSizeLimitFailsWithTheReason)
{
    // A file size limit (ulimit -f) makes the kernel refuse the write part-way, as a full disk would,
    // and would end the program with SIGXFSZ unless it takes the failed write instead.
    ScratchFolder dir;
    const std::string weekly = (DATA / "weekly.met").string();
    const std::vector<std::string> cases[] = {
        {"met", (DATA / "weekly.json").string(), (dir / "out.met").string()},
        {"rtf", weekly, (dir / "out.rtf").string()},
        {"pdf", weekly, (dir / "out.pdf").string()},
    };
    for (const std::vector<std::string>& args : cases)
    {
        SCOPED_TRACE(args[0]);
        ProgramOutput run;
        {
            // A file size limit is inherited by child processes. The inner block confines it to
            // the run, and the result is declared outside so that it can be checked afterwards.
            const FileSizeLimit limit(1024); // below each output, above the messages
            run = Convert(args);
        }
        EXPECT_EQ(run.exitCode, 4);
        EXPECT_NE(run.error.find("File too large"), std::string::npos) << run.error;
        // The inputs lie in the data folder, so this one starts empty and must end empty: neither
        // a truncated output nor a temporary file may remain.
        EXPECT_EQ(FileCount(dir.Path()), 0u);
    }
}

TEST(Convert, ReplacesTheOutputWhole)
{
    ScratchFolder dir;
    const std::string out = (dir / "out.met").string();
    WriteFile(out, "old content");
    // Mode 0640 differs from the usual 0644 of a new file, so it shows whether the replacement
    // takes over the old file's permissions.
    fs::permissions(out, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(Convert({"met", (DATA / "small-v3.json").string(), out}).exitCode, 0);
    EXPECT_EQ(Slurp(out), Slurp((DATA / "small-v3.met").string()));
    EXPECT_EQ(fs::status(out).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(FileCount(dir.Path()), 1u); // no temporary file left beside it

    // A failing conversion leaves the old file as it was.
    WriteFile(dir / "bad.json", "[");
    EXPECT_EQ(Convert({"met", (dir / "bad.json").string(), out}).exitCode, 5);
    EXPECT_EQ(Slurp(out), Slurp((DATA / "small-v3.met").string()));
}

// Run as another user, whom permissions stop: an output that user may not write is refused and kept as it
// was, though the folder would let a rename replace it.
TEST(Convert, OutputsTheUserMayNotWriteAreRefused)
{
    ScratchFolder dir;
    // The run needs a folder it may write in, so that the refusal comes from the output file's
    // mode and not from the folder's.
    OtherUser::Give(dir.Path());
    const std::string meeting = (dir / "weekly.met").string();
    WriteFile(meeting, Slurp(DATA / "weekly.met"));
    const std::string json = (dir / "small.json").string();
    WriteFile(json, Slurp(DATA / "small-v3.json"));
    const std::string out = (dir / "out").string();
    const struct
    {
        std::vector<std::string> args;
        std::string message; // contained in standard error
    } cases[] = {
        {{"met", json, out}, "The meeting could not be saved to " + out + ".\nPermission denied."},
        {{"rtf", meeting, out}, "Failed to write to the output file\nPermission denied."},
        {{"pdf", meeting, out}, "The minutes could not be exported to " + out + ".\nPermission denied."},
        {{"new", out}, "The meeting could not be saved to " + out + ".\nPermission denied."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.args[0]);
        // Done afresh in each pass, because the file is removed at the end of the previous one.
        // The mode is cut to read-only last, once the content is in place.
        WriteFile(out, "kept");
        OtherUser::Give(out);
        fs::permissions(out, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        std::vector<std::string> args = {QUORVANE_CONVERT};
        // Permission bits do not stop root. When the tests run as root, setpriv therefore starts
        // the tool with another user and group and without supplementary groups; any other user
        // can run it directly.
        if (geteuid() == 0)
            args.insert(args.begin(), {"setpriv", "--reuid=" + std::to_string(OtherUser::Id()),
                                       "--regid=" + std::to_string(OtherUser::Id()), "--clear-groups"});
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProgramOutput run = ProgramOutput::Run(args);
        EXPECT_EQ(run.exitCode, 4);
        EXPECT_NE(run.error.find(c.message), std::string::npos) << run.error;
        EXPECT_EQ(Slurp(out), "kept");
        // The meeting, the JSON file and the kept output make three, so a temporary file left
        // behind would show.
        EXPECT_EQ(FileCount(dir.Path()), 3u);
        fs::remove(out);
    }
}

// Base64 of a 50 MB discussion with too little memory: the meeting is printed whole or the tool says
// "Out of Memory" and prints nothing.
TEST(Convert, JsonThatRunsOutOfMemoryPrintsNothing)
{
    if (!AddressSpaceLimit::Available())
        GTEST_SKIP() << "an address-space limit cannot be set under the address sanitizer";
    ScratchFolder dir;
    CMeeting meeting;
    // 50 << 20 is 52,428,800 bytes. Base64 turns 3 bytes into 4 characters, so the discussion
    // alone takes about 70 million characters of JSON.
    meeting.AppendAgendaItem(std::make_unique<CAgendaItem>(&meeting))
        .SetDiscussion(std::string(50 << 20, 'p'));
    const std::string met = (dir / "big.met").string();
    {
        // The block closes the file before the tool reads it.
        std::ofstream file(met, std::ios::binary);
        CMinutesArchive archive(file);
        meeting.Save(archive);
    }
    for (const int megabytes : {200, 300, 400})
    {
        SCOPED_TRACE(megabytes);
        const ProgramOutput run = ProgramOutput::Run(
            {"prlimit", "--as=" + std::to_string(megabytes << 20), QUORVANE_CONVERT, "json", met});
        // Which limit is enough depends on how much address space the process needs besides the
        // data, so success is allowed at each of them. It then has to give as many bytes as a run
        // without a limit, which rules out a shortened text.
        if (run.exitCode == 0)
        {
            EXPECT_EQ(run.output.size(), Convert({"json", met}).output.size());
            continue;
        }
        EXPECT_EQ(run.exitCode, 6);
        EXPECT_EQ(run.error, "Out of Memory\n");
        // Output that had begun before memory ran out would show here, so the tool must not print
        // until the whole text is ready.
        EXPECT_EQ(run.output, "");
    }
}
} // namespace quorvane
