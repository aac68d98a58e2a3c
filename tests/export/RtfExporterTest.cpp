/*
 * Checks the RTF export of meetings and the dates printed in it, in three ways: whole files
 * compared byte for byte, fragments sought in the output, and the result read back by pandoc. The
 * expected texts are assembled from shared pieces, so one change in the exported RTF can fail
 * several tests. The fixture sets the locale to C before a test body runs and gives each test its
 * own scratch folder to export into. The failure tests provoke real system errors through
 * unwritable paths, a file size limit and an address-space limit, then look at both the reported
 * failure and what is left on disk.
 */
#include "AddressSpaceLimit.h"
#include "ExportFixture.h"
#include "FileSizeLimit.h"
#include "ProgramOutput.h"
#include "ScratchFolder.h"
#include "export/CRtfDateFormatter.h"
#include "export/CRtfExporter.h"
#include "export/RtfBraces.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

// glibc keeps the list of LOCPATH folders it builds while loading a locale from there and never frees
// it; the locale test loads one, so the leak checker of the sanitizer build is told to expect it.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer finds this hook by its fixed name and reads one suppression per line. A leak
    // is ignored when a function in its allocation stack matches the text after "leak:".
    return "leak:__argz_add_sep\n";
}

namespace quorvane
{
namespace
{
// Ends inside the font table. Whoever uses it adds further fonts, if there are some, and then the
// brace that closes the table; the brace of the \rtf1 group is closed at the very end of the
// expected text.
const std::string HEAD = std::string("{\\rtf1\\deftab720 \r\n") + ExportFixture::INITIAL_FONTS;

const std::string RULES = "\\brdrt\\brdrs\\brdrw10\\brsp20\r\n\\brdrb\\brdrs\\brdrw10\\brsp20\r\n";

std::string WeeklyMeetingHeader()
{
    // \fs counts half points: 28 is the 14-point title, 20 the 10-point text. Each person ends
    // with \par, and contact details follow " > " only where there are some, which is why Bob
    // stands alone. The blank before the last \par belongs to the end of the list, not to a
    // person.
    return "\\pard\\par\r\n" + RULES +
           "{\\s2\\b\\f7\\fs28 Weekly Sync\\par}\r\n\\pard\r\n\r\n"
           "{\\s3\\b\\f7\\fs20 Where: \\par}\r\n"
           "\\li720{\\s4\\f7\\fs20 Room 4 \\par}\\par\\pard\r\n"
           "{\\s3\\b\\f7\\fs20 When: \\par}\r\n"
           "\\li720{\\s4\\f7\\fs20 Tue, Dec 15 2026  9:30 AM to 10:00 AM \\par}\\par\\pard\r\n"
           "{\\s3\\b\\f7\\fs20 Attendees: \\par}\r\n"
           "\\li720{\\s4\\f7\\fs20 Ann  > ann@example.org  \\par\r\n"
           "Bob \\par\r\n"
           " \\par}\\pard\r\n"
           "{\\s3\\b\\f7\\fs20 Apologies: \\par}\r\n"
           "\\li720{\\s4\\f7\\fs20 Cara  > Phone  \\par\r\n"
           " \\par\\par}\\pard\r\n\r\n";
}

std::string WeeklyMeetingExport()
{
    // The f8 entry is missing from the font table of an empty meeting; here the note of sub-item
    // 1.1 refers to \f8, so the table must define it before the body. The agenda summary lists
    // top-level items only, hence no line for 1.1. Braces and backslashes in a title come out
    // escaped, and "100% %s" comes out unchanged, which it would not if the text were used as a
    // printf format.
    return HEAD + "   {\\f8\\fswiss Arial;}\r\n}\r\n" + "{\\colortbl\\red0\\green0\\blue0;}\r\n" +
           ExportFixture::ReadData("template.rtf") + WeeklyMeetingHeader() +
           // Agenda summary
           "\\par\\par\\pard\r\n" + RULES + "{\\s2\\b\\f7\\fs28 Agenda \\par}\r\n\\pard\r\n" +
           "{\\pntext 1.\\tab}{\\fi-360\\li1080\\tx1080\\s5\\ls1\\f7\\fs20 Budget \\{Q1\\} \\\\ plan  (Ann) "
           "\\par}\\pard\r\n"
           "{\\pntext 2.\\tab}{\\fi-360\\li1080\\tx1080\\s5\\ls1\\f7\\fs20 Hiring \\par}\\pard\r\n"
           "\\par\\par\\par\\page\r\n\r\n"
           // Item 1
           "\\pard\r\n\\brdrt\\brdrs\\brdrw10\\brsp20\r\n"
           "{\\pntext 1.\\tab}{\\fi-600\\li600\\tx600\\s6\\ls2\\ilvl0\\outlinelevel0\\b\\f7\\fs24 Budget "
           "\\{Q1\\} \\\\ plan "
           "\\par}\\pard\r\n"
           "{\\pard\\plain\\s7\\b\\i\\f7\\fs20 Line one \r\n\\par\r\nLine two \\par}\r\n"
           "{\\s1\\deftab720\\deflang1033\r\n\\pard\\f3\\fs20 First \\b point\\b0\\par\r\n}"
           "\\par\\par\r\n"
           // Sub-item 1.1, after a page break
           "\r\n\r\n\\page\r\n\r\n"
           "\\pard\r\n\r\n"
           "{\\pntext 1.1.\\tab}{\\fi-600\\li600\\tx600\\s9\\ls2\\ilvl1\\outlinelevel1\\b\\f7\\fs20 Detail "
           "\\par}\\pard\r\n"
           "{\\pard\\plain\\s10\\b\\i\\f7\\fs20  \\par}\r\n"
           "{\\s1\\deftab720\\f8 Note\\par}"
           "\\par\\par\r\n"
           // Action of item 1
           "{\\par\\s11\\ilvl2\\outlinelevel1\\b\\f7\\fs20 ACTION:}\r\n"
           "{\\s11\\ilvl2\\outlinelevel2\\f7\\fs20  Bob  (Due: Fri, Dec 18 2026)\\par}\\pard\r\n"
           "{\\li850{\\s12\\b\\i\\f7\\fs20 Prepare offer \\par}\r\n"
           "{\\rtf1{\\f7\\fs20 Call them \\par}\r\n}"
           "\\par\\pard}\r\n"
           " \\par\\par\r\n"
           // Item 2
           "\\pard\r\n\\brdrt\\brdrs\\brdrw10\\brsp20\r\n"
           "{\\pntext 2.\\tab}{\\fi-600\\li600\\tx600\\s6\\ls2\\ilvl0\\outlinelevel0\\b\\f7\\fs24 Hiring "
           "\\par}\\pard\r\n"
           "{\\pard\\plain\\s7\\b\\i\\f7\\fs20 100% %s \\par}\r\n"
           "\\par\\par\r\n"
           "{\\par\\s11\\ilvl2\\outlinelevel1\\b\\f7\\fs20 ACTION:}\r\n"
           "{\\s11\\ilvl2\\outlinelevel2\\f7\\fs20  Cara  (Completed)\\par}\\pard\r\n"
           "{\\li850{\\s12\\b\\i\\f7\\fs20 Post ad \\par}\r\n"
           "\\par\\pard}\r\n"
           " \\par\\par\r\n"
           "}\r\n";
}

// Replaces the first occurrence only. When `from` is absent the text comes back unchanged, so an
// outdated pattern shows up as a failed comparison in the test that uses it.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Sets an environment variable while it lives.
class EnvironmentOverride
{
public:
    // Keeps the pointer to the name, not a copy, so the name must outlive the object; string
    // literals do.
    EnvironmentOverride(const char* name, const std::string& value) : m_name(name)
    {
        // The old value is copied before setenv runs, because the pointer from getenv may no
        // longer be valid once the variable changes.
        if (const char* old = std::getenv(name))
            m_old = old;
        setenv(name, value.c_str(), 1);
    }
    // A copy would restore the variable a second time when it is destroyed, perhaps after another
    // override has set it.
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;
    ~EnvironmentOverride()
    {
        // A variable that was not set before is removed again, since an empty value is not the
        // same to every reader as no value. Nested overrides undo each other correctly because
        // locals are destroyed in reverse order.
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    // Empty when the variable was not set at all; an engaged optional holding "" means it was set
    // to nothing.
    std::optional<std::string> m_old;
};

class RtfExporter : public ::testing::Test
{
protected:
    // Exports into the scratch folder and returns the file's bytes.
    std::string Export(const CMeeting& meeting, bool usePageMarkers = false)
    {
        // The name is the same for each call, so a second export within one test replaces the
        // first.
        const std::string path = (m_folder / "minutes.rtf").string();
        // EXPECT and not ASSERT, because the fatal form can only be used in functions returning
        // void.
        EXPECT_TRUE(CRtfExporter(meeting, usePageMarkers, "Tahoma", 1).Convert(path));
        return ExportFixture::ReadFile(path);
    }

    // In place before the test body creates an exporter, so names such as "Tue" and the AM/PM
    // marks do not depend on the machine. LC_ALL is the variable to set because it overrides LANG
    // and the other LC_ variables.
    EnvironmentOverride m_locale{"LC_ALL", "C"};
    ScratchFolder m_folder;
};

TEST(RtfTemplate, FixtureIsTheFullTemplate)
{
    // The whole-file comparisons paste this data file into their expected text, so its size and
    // both ends are checked separately. The size counts bytes with CR LF line ends; a checkout
    // that converts them to LF fails here first.
    const std::string tpl = ExportFixture::ReadData("template.rtf");
    EXPECT_EQ(tpl.size(), 4351u);
    EXPECT_TRUE(tpl.starts_with("{\\stylesheet\r\n{\\widctlpar"));
    EXPECT_TRUE(tpl.ends_with("{\\fldrslt {2}}}\\par }\\pard \r\n\r\n"));
}

TEST_F(RtfExporter, MeetingWithoutAgendaItems)
{
    CMeeting meeting;
    meeting.SetStart(ExportFixture::At(2026, 12, 15, 9, 30));
    meeting.SetEnd(ExportFixture::At(2026, 12, 15, 10, 0));
    // Nothing is left out for missing data: the labels stay with a blank value, the title line is
    // empty, and the agenda heading and its page break are printed although no item follows.
    const std::string expected =
        HEAD + "}\r\n{\\colortbl\\red0\\green0\\blue0;}\r\n" + ExportFixture::ReadData("template.rtf") +
        "\\pard\\par\r\n" + RULES + "{\\s2\\b\\f7\\fs28 \\par}\r\n\\pard\r\n\r\n" +
        "{\\s3\\b\\f7\\fs20 Where: \\par}\r\n"
        "\\li720{\\s4\\f7\\fs20  \\par}\\par\\pard\r\n"
        "{\\s3\\b\\f7\\fs20 When: \\par}\r\n"
        "\\li720{\\s4\\f7\\fs20 Tue, Dec 15 2026  9:30 AM to 10:00 AM \\par}\\par\\pard\r\n"
        "{\\s3\\b\\f7\\fs20 Attendees: \\par}\r\n"
        "\\li720{\\s4\\f7\\fs20  \\par}\\pard\r\n"
        "{\\s3\\b\\f7\\fs20 Apologies: \\par}\r\n"
        "\\li720{\\s4\\f7\\fs20  \\par\\par}\\pard\r\n\r\n"
        "\\par\\par\\pard\r\n" +
        RULES + "{\\s2\\b\\f7\\fs28 Agenda \\par}\r\n\\pard\r\n\\par\\par\\par\\page\r\n\r\n}\r\n";
    EXPECT_EQ(Export(meeting), expected);
}

TEST_F(RtfExporter, WeeklyMeetingComesOutByteForByte)
{
    const auto meeting = ExportFixture::WeeklyMeeting();
    const std::string rtf = Export(*meeting);
    EXPECT_EQ(rtf, WeeklyMeetingExport());
    // The comparison above would also pass if the expected text and the export had the same
    // unbalanced brace; this check would not.
    EXPECT_TRUE(RtfBraces::IsWellFormed(rtf));
}

TEST_F(RtfExporter, PageMarkersPrecedeEveryPageBreak)
{
    const auto meeting = ExportFixture::WeeklyMeeting();
    // The weekly meeting has two page breaks, one after the agenda summary and one before sub-item
    // 1.1. Each pattern includes the text in front of \page, so that neither replacement can hit
    // the other break.
    std::string expected = Replace(WeeklyMeetingExport(), "\\par\\par\\par\\page\r\n\r\n",
                                   "\\par\\par\\par\r\n{QXVPAGE\\par}\\page\r\n\r\n");
    expected = Replace(expected, "\r\n\r\n\\page\r\n\r\n", "\r\n\r\n{QXVPAGE\\par}\\page\r\n\r\n");
    EXPECT_EQ(Export(*meeting, true), expected);
}

TEST_F(RtfExporter, DeepSubItemsUseTheLevelTableAndNumberEveryLevel)
{
    CMeeting meeting;
    // The pointer is still used after "Second" has been added, so the test relies on items keeping
    // their address while the agenda grows.
    CAgendaItem* item = &ExportFixture::AddAgendaItem(meeting, "Level 0");
    ExportFixture::AddAgendaItem(meeting, "Second");
    for (int level = 1; level <= 9; ++level)
    {
        if (level == 2)
            ExportFixture::AddSubItem(*item, "Sibling before");
        item = &ExportFixture::AddSubItem(*item, "Level " + std::to_string(level));
    }
    ExportFixture::AddAction(*item, "Deep action", "Ann").SetCompleted(true);
    const std::string rtf = Export(meeting);

    // RTF lists have nine levels, 0 to 8. Levels 8 and 9 therefore share styles 20 and 27 and list
    // level 8, while the printed number still gains a part. In the rows from level 2 to 8 the
    // title style is the level plus 12 and the description style the level plus 19; level 1 has
    // styles of its own.
    const struct
    {
        int level;
        std::string number;
        int titleStyle;
        int listLevel;
        int descriptionStyle;
    } levels[] = {
        {1, "1.1.", 9, 1, 10},
        {2, "1.1.2.", 14, 2, 21},
        {3, "1.1.2.1.", 15, 3, 22},
        {7, "1.1.2.1.1.1.1.1.", 19, 7, 26},
        {8, "1.1.2.1.1.1.1.1.1.", 20, 8, 27},
        {9, "1.1.2.1.1.1.1.1.1.1.", 20, 8, 27},
    };
    for (const auto& l : levels)
    {
        // Title and description are sought as one string, which also proves that the description
        // directly follows its title. These items have no description, so only the blank before
        // \par remains.
        const std::string title = "\\pard\r\n\r\n{\\pntext " + l.number + "\\tab}{\\fi-600\\li600\\tx600\\s" +
                                  std::to_string(l.titleStyle) + "\\ls2\\ilvl" + std::to_string(l.listLevel) +
                                  "\\outlinelevel" + std::to_string(l.listLevel) + "\\b\\f7\\fs20 Level " +
                                  std::to_string(l.level) + " \\par}\\pard\r\n{\\pard\\plain\\s" +
                                  std::to_string(l.descriptionStyle) + "\\b\\i\\f7\\fs20  \\par}\r\n";
        EXPECT_NE(rtf.find(title), std::string::npos) << "level " << l.level;
    }
    // The long chain under the first item must not disturb the count at the top level: the next
    // item is still number 2.
    EXPECT_NE(
        rtf.find(
            "{\\pntext 2.\\tab}{\\fi-600\\li600\\tx600\\s6\\ls2\\ilvl0\\outlinelevel0\\b\\f7\\fs24 Second"),
        std::string::npos);
    // The outline level of an action heading is its item's level plus one: 1 under the top-level
    // items of the weekly meeting, 9 + 1 = 10 here. Unlike the level of the titles it does not
    // stop at 8.
    EXPECT_NE(rtf.find("{\\par\\s11\\ilvl2\\outlinelevel10\\b\\f7\\fs20 ACTION:}\r\n"), std::string::npos);
    EXPECT_TRUE(RtfBraces::IsWellFormed(rtf));
}

TEST_F(RtfExporter, NestingDeeperThanTheCallStackIsExported)
{
    CMeeting meeting;
    CAgendaItem* item = &ExportFixture::AddAgendaItem(meeting, "Top");
    // Builds a single chain of 3000 items, the top one included. A number gains two characters,
    // "1.", per level, so the numbers alone add up to about 2 x 3000 x 3001 / 2 = 9 million bytes.
    // Destroying the meeting at the end of the test has to cope with the same depth.
    for (int level = 1; level < 3000; ++level)
        item = &ExportFixture::AddSubItem(*item, "x");
    const std::string rtf = Export(meeting);
    EXPECT_TRUE(RtfBraces::IsWellFormed(rtf));
    EXPECT_NE(rtf.find("\\s20\\ls2\\ilvl8\\outlinelevel8\\b\\f7\\fs20 x \\par}"), std::string::npos);
}

TEST_F(RtfExporter, NonAsciiTextsBecomeUnicodeEscapes)
{
    CMeeting meeting;
    meeting.SetTitle("R\xC3\xA9union \xE4\xBC\x9A\xE8\xAD\xB0");
    meeting.SetAttendees({{"Zo\xC3\xAB", "", 1}});
    const std::string rtf = Export(meeting);
    EXPECT_NE(rtf.find("{\\s2\\b\\f7\\fs28 R\\u233?union \\u20250?\\u-29840?\\par}"), std::string::npos);
    EXPECT_NE(rtf.find("Zo\\u235? \\par\r\n"), std::string::npos);
    // The cast matters where char is signed: a byte of 0x80 or more would be negative there and
    // pass the comparison.
    for (const char c : rtf)
        ASSERT_LT(static_cast<unsigned char>(c), 0x80);
}

TEST(RtfDateFormatter, FollowsBothPicturesInTheCLocale)
{
    // Set before the formatter is constructed, so the C locale applies no matter when the
    // formatter looks it up.
    EnvironmentOverride locale("LC_ALL", "C");
    const CRtfDateFormatter formatter;
    DateTime tuesday = ExportFixture::At(2026, 12, 15, 9, 30);
    tuesday.dayOfWeek = 5; // a stale day of the week is not believed
    EXPECT_EQ(formatter.FormatDate(tuesday), "Tue, Dec 15 2026");
    // The day is padded to two digits, "03", while the hour in the times further down is not.
    EXPECT_EQ(formatter.FormatDate(ExportFixture::At(2027, 1, 3)), "Sun, Jan 03 2027");
    // Conversions that normalise their input would turn 30 February into 2 March; here an
    // impossible date gives an empty text.
    EXPECT_EQ(formatter.FormatDate(ExportFixture::At(2026, 2, 30)), "");
    EXPECT_EQ(formatter.FormatDate(ExportFixture::At(2026, 13, 1)), "");
    // Years the calendar cannot hold are no dates either, rather than another year's weekday.
    EXPECT_EQ(formatter.FormatDate(ExportFixture::At(32767, 12, 31)), "Sun, Dec 31 32767");
    // 32767 is the largest year std::chrono::year can hold. Squeezed into a signed 16-bit number,
    // 40000 would wrap to -25536 and give the weekday of that year.
    for (const int year : {32768, 40000, 65535})
        EXPECT_EQ(formatter.FormatDate(ExportFixture::At(year, 1, 1)), "") << year;

    // Both ends of the 12-hour clock: hour 0 and hour 12 each print as 12, with AM and PM telling
    // them apart, and 23 prints as 11. Hour 24 is not a time and gives an empty text.
    const struct
    {
        int hour;
        int minute;
        const char* expected;
    } times[] = {
        {9, 30, "9:30 AM"}, {0, 0, "12:00 AM"}, {12, 5, "12:05 PM"}, {23, 59, "11:59 PM"}, {24, 0, ""}};
    for (const auto& t : times)
        EXPECT_EQ(formatter.FormatTime(ExportFixture::At(2026, 12, 15, t.hour, t.minute)), t.expected);
}

TEST(RtfDateFormatter, LocaleNamesAboveAsciiBecomeUnicodeEscapes)
{
    // A French locale compiled into a scratch folder: its month and day names are not ASCII.
    const ScratchFolder folder;
    // Because the name contains a slash, localedef writes the compiled locale to this folder and
    // not into the system's locale archive.
    const std::string locale = (folder / "fr_FR.UTF-8").string();
    // Fatal, because without the compiled locale the comparisons below would only report
    // misleading differences.
    ASSERT_EQ(ProgramOutput::Run({"localedef", "-i", "fr_FR", "-f", "UTF-8", locale}).exitCode, 0)
        << "localedef and the fr_FR locale source (package locales) are needed";
    // LOCPATH names the parent folder; glibc appends the locale name from LC_ALL to find the
    // compiled files. Both must be set before the formatter exists.
    EnvironmentOverride path("LOCPATH", folder.Path().string());
    EnvironmentOverride all("LC_ALL", "fr_FR.UTF-8");
    const CRtfDateFormatter formatter;
    // Only the names follow the locale. The order of weekday, month, day and year stays the same
    // as in the C locale.
    EXPECT_EQ(formatter.FormatDate(ExportFixture::At(2026, 12, 15)), "mar., d\\u233?c. 15 2026");
    EXPECT_EQ(formatter.FormatDate(ExportFixture::At(2026, 2, 3)), "mar., f\\u233?vr. 03 2026");
    // No AM/PM designator in this locale: the hour stays on the 12-hour clock, without a trailing blank.
    EXPECT_EQ(formatter.FormatTime(ExportFixture::At(2026, 12, 15, 14, 5)), "2:05");
}

TEST_F(RtfExporter, WriteFailureIsReportedWithTheSystemsReason)
{
    const auto meeting = ExportFixture::WeeklyMeeting();
    const std::string blocker = (m_folder / "plain-file").string();
    // The temporary stream is closed at the end of this statement, so the file exists before a
    // path below it is tried.
    std::ofstream(blocker) << "x";
    // Three different ways to fail: a path that treats a plain file as a folder, a path that is
    // itself a folder, and /dev/full, which can be opened but refuses the data with "no space
    // left".
    for (const std::string& path :
         {blocker + "/minutes.rtf", m_folder.Path().string(), std::string("/dev/full")})
    {
        const Result converted = CRtfExporter(*meeting, false, "Tahoma", 1).Convert(path);
        ASSERT_FALSE(converted.Ok()) << path;
        const Failure& failure = converted.GetFailure();
        EXPECT_EQ(failure.kind, FailureKind::CannotWrite);
        EXPECT_EQ(failure.text, "Failed to write to the output file") << path;
        EXPECT_EQ(failure.caption, "Meeting to RTF Conversion");
        EXPECT_EQ(failure.icon, MessageIcon::None);
        // The reason is only checked for being present, since its wording differs with the cause.
        EXPECT_FALSE(failure.reason.empty()) << path;
    }
}

TEST_F(RtfExporter, FailedExportLeavesTheOldFileWhole)
{
    const auto meeting = ExportFixture::WeeklyMeeting();
    const std::string path = (m_folder / "minutes.rtf").string();
    std::ofstream(path) << "old minutes";

    // A file size limit below the export's size makes the write come up short, as a full disk would.
    std::optional<Result> converted;
    {
        // The template alone is 4351 bytes long, so an export cannot fit into 2000. The limit
        // belongs to this block, so the checks below run without it.
        const FileSizeLimit limit(2000);
        converted = CRtfExporter(*meeting, false, "Tahoma", 1).Convert(path);
    }

    ASSERT_FALSE(converted->Ok());
    EXPECT_EQ(converted->GetFailure().reason, "File too large.");
    EXPECT_EQ(ExportFixture::ReadFile(path), "old minutes");
    // A single entry in the folder means that no temporary file stayed behind next to the old
    // minutes.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()), {}), 1);
}

// Exports the meeting in a child process limited to `bytes` of address space and says how it ended: the
// result of the export and every message shown.
std::string ExportWithin(rlim_t bytes, const std::function<void(CMeeting&)>& build, const std::string& path)
{
    // The meeting is built inside the child, so its memory counts towards the limit as well.
    // Objects made there do not reach the parent, hence the outcome is returned as a string.
    return AddressSpaceLimit::Run(bytes,
                                  [&]
                                  {
                                      CMeeting meeting;
                                      build(meeting);
                                      const Result converted =
                                          CRtfExporter(meeting, false, "Tahoma", 1).Convert(path);
                                      if (converted)
                                          return std::string("converted");
                                      return "failed; " + converted.GetFailure().text + " | " +
                                             converted.GetFailure().caption + " | " +
                                             converted.GetFailure().reason;
                                  });
}

TEST_F(RtfExporter, RunningOutOfMemoryIsAFailedExport)
{
    if (!AddressSpaceLimit::Available())
        GTEST_SKIP() << "an address-space limit cannot be set under the address sanitizer";
    // Every sub-item's number has one part per level, so the minutes of a chain 200,000 deep would take
    // tens of gigabytes.
    const std::string path = (m_folder / "minutes.rtf").string();
    const std::string report = ExportWithin(
        3ull << 30,
        [](CMeeting& meeting)
        {
            CAgendaItem* item = &ExportFixture::AddAgendaItem(meeting, "Top");
            // Each number takes two bytes per level, so the numbers add up to 2 x 200,000 x
            // 200,001 / 2, about 40,000 million bytes or 38,147 MB. The figure in the expected
            // message leaves some 24 MB, about 126 bytes an item, for everything else.
            for (int level = 1; level < 200000; ++level)
                item = &ExportFixture::AddSubItem(*item, "x");
        },
        path);
    // The failure names that cause.
    EXPECT_EQ(report,
              "failed; Out of Memory | Meeting to RTF Conversion | The minutes would take about 38171 MB: "
              "the agenda is nested 200000 levels deep, and the number of each item names all the levels "
              "above it.");
    // The failed export must not leave an empty or partial file behind.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(RtfExporter, MemoryStaysInProportionToTheMeeting)
{
    if (!AddressSpaceLimit::Available())
        GTEST_SKIP() << "an address-space limit cannot be set under the address sanitizer";
    // A discussion of 50 MB that opens groups and never closes them.
    const std::string report = ExportWithin(
        600ull << 20,
        [](CMeeting& meeting) {
            // 50 << 20 is 52,428,800 open groups, and 600 MB is only twelve times that. Keeping
            // even 16 bytes for each open group would take 800 MB and fail.
            ExportFixture::AddAgendaItem(meeting, "Braces")
                .SetDiscussion("{\\rtf1" + std::string(50 << 20, '{'));
        },
        (m_folder / "minutes.rtf").string());
    EXPECT_EQ(report, "converted");
}

TEST_F(RtfExporter, ExportThroughASymbolicLinkReplacesTheFileItNames)
{
    const auto meeting = ExportFixture::WeeklyMeeting();
    const std::filesystem::path target = m_folder / "target.rtf";
    const std::filesystem::path link = m_folder / "link.rtf";
    std::ofstream(target) << "old minutes";
    std::filesystem::create_symlink(target, link);
    EXPECT_TRUE(CRtfExporter(*meeting, false, "Tahoma", 1).Convert(link.string()));
    // Renaming a new file over the link would have turned it into a regular file and left the
    // target with the old minutes.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ExportFixture::ReadFile(target.string()), WeeklyMeetingExport());
}
} // namespace

namespace
{
// The exported minutes as pandoc reads them, in plain text.
std::string PandocText(const std::string& path)
{
    // Without --wrap=none pandoc breaks long lines, and a phrase sought in the text could be split
    // across two of them.
    const ProgramOutput pandoc =
        ProgramOutput::Run({"pandoc", "-f", "rtf", "-t", "plain", "--wrap=none", path});
    EXPECT_EQ(pandoc.exitCode, 0) << "pandoc is needed (scripts/setup installs it)";
    return pandoc.output;
}

TEST_F(RtfExporter, PandocReadsTheExportAsText)
{
    const auto meeting = ExportFixture::WeeklyMeeting();
    meeting->GetAgendaItems()[0]->SetDiscussion(ExportFixture::ReadSample("richedit-bullets.rtf"));
    const std::string path = (m_folder / "minutes.rtf").string();
    ASSERT_TRUE(CRtfExporter(*meeting, false, "Tahoma", 1).Convert(path).Ok());

    const std::string text = PandocText(path);
    // These are the texts as a reader sees them: escapes such as \{ are resolved, and the double
    // blank between date and time has become a single one.
    for (const char* expected : {"Weekly Sync",
                                 "Where:",
                                 "Room 4",
                                 "Tue, Dec 15 2026 9:30 AM to 10:00 AM",
                                 "Attendees:",
                                 "Ann > ann@example.org",
                                 "Bob",
                                 "Apologies:",
                                 "Cara > Phone",
                                 "Agenda",
                                 "1. Budget {Q1} \\ plan (Ann)",
                                 "2. Hiring",
                                 "1.1. Detail",
                                 "Line one",
                                 "Line two",
                                 "Ann opened the meeting at 9:30",
                                 "Caf\xC3\xA9 \xE2\x82\xAC",
                                 "ACTION:",
                                 "Bob (Due: Fri, Dec 18 2026)",
                                 "Prepare offer",
                                 "Call them",
                                 "Note",
                                 "Cara (Completed)",
                                 "Post ad"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n--- pandoc:\n" << text;
    // The list above proves only what is present; these searches catch text that must not show up.
    EXPECT_EQ(text.find("ghost"), std::string::npos);
    EXPECT_EQ(text.find("Dan"), std::string::npos);
}

// Binary picture data may hold any bytes, braces among them; the rest of the minutes must still be read.
TEST_F(RtfExporter, BinaryPictureLeavesTheRestOfTheMinutesReadable)
{
    const auto meeting = ExportFixture::WeeklyMeeting();
    // \bin3 and its delimiting blank are followed by three raw bytes, "{{{"; the brace after them
    // closes the picture. Counting the raw bytes as groups would leave three groups open and
    // swallow the items that follow.
    meeting->GetAgendaItems()[0]->SetDiscussion("{\\rtf1 Before {\\pict\\pngblip\\bin3 {{{} After\\par}");
    const std::string path = (m_folder / "minutes.rtf").string();
    ASSERT_TRUE(CRtfExporter(*meeting, false, "Tahoma", 1).Convert(path).Ok());
    EXPECT_TRUE(RtfBraces::IsWellFormed(ExportFixture::ReadFile(path)));
    const std::string text = PandocText(path);
    for (const char* expected :
         {"Before", "After", "1.1. Detail", "2. Hiring", "Cara (Completed)", "Post ad"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n--- pandoc:\n" << text;
}
} // namespace
} // namespace quorvane
