/*
 * Checks the converter's "rtf" command against CRtfExporter, which is called directly on the same
 * meeting and must produce identical bytes. The fixture saves the weekly meeting to a scratch
 * folder and keeps the object for that direct export. Because the tool runs as its own process,
 * the settings reach it through the environment and a settings file, not through shared objects.
 */
#include "ExportFixture.h"
#include "ProgramOutput.h"
#include "ScratchFolder.h"
#include "export/CRtfExporter.h"
#include "model/CMinutesArchive.h"
#include "platform/qt/CQSettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace quorvane
{
namespace
{
class ConvertRtf : public ::testing::Test
{
protected:
    ConvertRtf()
    {
        // The tool reads the export font from the settings file in this folder, not the user's.
        setenv("XDG_CONFIG_HOME", (m_folder / "config").c_str(), 1);
        // Keeps the system's error texts in English, since the failure test looks for words such
        // as "Not a directory."
        setenv("LC_ALL", "C", 1);
        m_meeting = ExportFixture::WeeklyMeeting();
        // The stream closes when the constructor ends, so the file is complete before a test
        // starts the tool.
        std::ofstream out(MeetingPath(), std::ios::binary);
        CMinutesArchive archive(out);
        m_meeting->Save(archive);
        archive.Flush();
    }

    std::string MeetingPath() const { return (m_folder / "weekly.met").string(); }
    std::string OutputPath() const { return (m_folder / "weekly.rtf").string(); }

    static ProgramOutput Convert(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv = {QUORVANE_CONVERT, "rtf"};
        argv.insert(argv.end(), args.begin(), args.end());
        return ProgramOutput::Run(argv);
    }

    // What the exporter itself writes for the meeting, in the given font.
    std::string DirectExport(bool pageMarkers, const std::string& face, int charSet)
    {
        const std::string path = (m_folder / "direct.rtf").string();
        EXPECT_TRUE(CRtfExporter(*m_meeting, pageMarkers, face, charSet).Convert(path).Ok());
        return ExportFixture::ReadFile(path);
    }

    ScratchFolder m_folder;
    std::unique_ptr<CMeeting> m_meeting;
};

TEST_F(ConvertRtf, WritesTheSameMinutesAsTheExporter)
{
    ASSERT_EQ(Convert({MeetingPath(), OutputPath()}).exitCode, 0);
    // With no font in the fresh settings folder the tool is expected to fall back to Tahoma with
    // character set 1.
    EXPECT_EQ(ExportFixture::ReadFile(OutputPath()), DirectExport(false, "Tahoma", 1));
    ASSERT_EQ(Convert({"--page-markers", MeetingPath(), OutputPath()}).exitCode, 0);
    EXPECT_EQ(ExportFixture::ReadFile(OutputPath()), DirectExport(true, "Tahoma", 1));
}

TEST_F(ConvertRtf, UsesTheExportFontOfTheSettings)
{
    // Has to be created after the constructor set XDG_CONFIG_HOME, so that it writes the file the
    // tool will read. The store is still alive when the tool runs, so the values must have reached
    // the file by then.
    CQSettingsStore settings;
    settings.WriteText("Settings", "RtfFont", "DejaVu Sans");
    settings.WriteInt("Settings", "RtfFontSet", 0);
    ASSERT_EQ(Convert({MeetingPath(), OutputPath()}).exitCode, 0);
    const std::string rtf = ExportFixture::ReadFile(OutputPath());
    EXPECT_EQ(rtf, DirectExport(false, "DejaVu Sans", 0));
    // Looks at the font table itself, where the stored character set 0 appears as fcharset0;
    // comparing two exports alone would miss an error common to both.
    EXPECT_NE(rtf.find("   {\\f7\\fnil\\fcharset0 DejaVu Sans;}\r\n"), std::string::npos);
}

TEST_F(ConvertRtf, FailuresGiveTheToolsExitCodesAndSayWhy)
{
    const std::string blocked = MeetingPath() + "/weekly.rtf"; // inside a regular file: cannot be created
    const std::string missingFolder = (m_folder / "no such folder" / "weekly.rtf").string();
    const struct
    {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    } cases[] = {
        {{MeetingPath()}, 5, "usage"},
        {{MeetingPath(), OutputPath(), "--markers"}, 5, "Unknown option '--markers'"},
        {{(m_folder / "missing.met").string(), OutputPath()}, 1, "missing.met was not found."},
        {{MeetingPath(), blocked}, 4, "Failed to write to the output file\nNot a directory."},
        {{MeetingPath(), missingFolder}, 4, "Failed to write to the output file\nNo such file or directory."},
    };
    for (const auto& c : cases)
    {
        const ProgramOutput run = Convert(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.back();
        EXPECT_NE(run.error.find(c.message), std::string::npos) << run.error;
    }
}
} // namespace
} // namespace quorvane
