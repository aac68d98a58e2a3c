/*
 * Checks the settings store against a real INI file in a scratch folder. Some tests write through
 * the store and look at the file's raw text, others put a file there by hand and read it through
 * the store. Reads go through setting constants and give a default where the file has no usable
 * value. The last test changes the file from a second process to show that an open store does not
 * keep serving an old value.
 */
#include "../ScratchFolder.h"
#include "document/ExportFont.h"
#include "document/SettingNames.h"
#include "platform/qt/CQSettingsStore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvane
{
namespace fs = std::filesystem;

namespace
{
class SettingsFile : public ::testing::Test
{
protected:
    QString IniPath() const { return QString::fromStdString((m_folder / "Quorvane.ini").string()); }
    // Reads the file without the store, so the tests see the exact layout and quoting on disk.
    std::string FileText() const
    {
        std::ifstream in(IniPath().toStdString());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    ScratchFolder m_scratch;
    const fs::path& m_folder = m_scratch.Path();
};
} // namespace

TEST_F(SettingsFile, ConfigHomeMovesTheDefaultFile)
{
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // setenv may invalidate the text behind getenv's pointer, so the old value is copied first. It
    // is put back before the check, and a variable that was not set is removed again.
    const std::string saved = old != nullptr ? old : "";
    setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
    const QString path = CQSettingsStore::DefaultPath();
    if (old != nullptr)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(path.toStdString(), (m_folder / "Fettlewood" / "Quorvane.ini").string());
}

TEST_F(SettingsFile, MissingFileGivesDefaults)
{
    const CQSettingsStore store(IniPath());
    EXPECT_EQ(store.Read(Settings::RTF_FONT), "Tahoma");
    EXPECT_EQ(store.Read(Settings::RTF_FONT_SET), 1);
    // A list setting has a list as its default, not an empty one.
    EXPECT_EQ(store.ReadList(Settings::MEETING_LOCATIONS),
              (std::vector<std::string>{"Meeting Room", "Board Room"}));
    EXPECT_FALSE(fs::exists(IniPath().toStdString())); // reading makes no file
}

TEST_F(SettingsFile, DamagedOrUnreadableFileGivesDefaults)
{
    {
        std::ofstream out(IniPath().toStdString(), std::ios::binary);
        out << "[Settings\nRtfFontSet=abc\n\xff\xfe\x00garbage=\n[LastFile]\nLoadFlag=99999999999\n";
    }
    const CQSettingsStore store(IniPath());
    EXPECT_EQ(store.Read(Settings::RTF_FONT_SET), 1);
    EXPECT_EQ(store.Read(Settings::LAST_FILE_LOAD_FLAG), 0);

    fs::remove(IniPath().toStdString());
    fs::create_directory(IniPath().toStdString()); // a folder where the file should be
    EXPECT_EQ(store.Read(Settings::RTF_FONT), "Tahoma");
}

TEST_F(SettingsFile, EachSectionIsOneIniGroup)
{
    CQSettingsStore store(IniPath());
    store.Write(Settings::RTF_FONT, "Georgia");
    store.Write(Settings::LAST_FILE_LOAD_FLAG, 1);
    store.WriteList(Settings::AGENDA_TITLES, {"Welcome", "Budget"});
    store.WriteText(Settings::SECTION_RECENT_FILES, "File1", "/home/u/weekly.met");

    // The store is still alive here, so its writes must have reached the file without waiting for
    // its destruction.
    const std::string text = FileText();
    EXPECT_NE(text.find("[Settings]\nRtfFont=Georgia\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[LastFile]\nLoadFlag=1\n"), std::string::npos) << text;
    // ";" opens a comment in an INI file, so list texts are quoted; blanks in a group name are escaped.
    EXPECT_NE(text.find("[UserLists]\nAgendaTitles=\"Welcome;Budget\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[Recent%20File%20List]\nFile1=/home/u/weekly.met\n"), std::string::npos) << text;
}

TEST_F(SettingsFile, TextsComeBackExactly)
{
    // Each text holds something the INI format could change: separators, outer blanks, commas,
    // quotes and backslashes, characters of 2, 3 and 4 bytes in UTF-8, line breaks, and a length
    // of 24001 bytes. The literal is split before "e" because that letter is a hex digit and would
    // be read as part of the escape before it.
    const std::string texts[] = {
        "said: ;moved that: ;seconded: ",
        " leading and trailing ",
        "a, b, c",
        "key=value \"quoted\" \\back\\slash",
        "Gr\xC3\xBC\xC3\x9F"
        "e \xE2\x82\xAC \xF0\x9F\x93\x85",
        "two\nlines\ttab",
        "",
        std::string(12000, 'x') + ";" + std::string(12000, 'y'),
    };
    CQSettingsStore writer(IniPath());
    for (const std::string& text : texts)
    {
        writer.Write(Settings::STOCK_TEXT, text);
        // A new store does the reading, so the text has to come back through a store other than
        // the one that wrote it.
        EXPECT_EQ(CQSettingsStore(IniPath()).Read(Settings::STOCK_TEXT), text);
    }
}

TEST_F(SettingsFile, HandWrittenFileIsRead)
{
    {
        std::ofstream out(IniPath().toStdString());
        // Inside the quotes ";" parts the titles while the comma belongs to the first of them,
        // which gives two titles and not three.
        out << "[Settings]\nRtfFont=DejaVu Sans\nRtfFontSet=0\n[UserLists]\nMeetingTitles=\"Board, "
               "annual;Weekly\"\n"
            << "ActionTitles=Follow Up, Call back\n";
    }
    const CQSettingsStore store(IniPath());
    const ExportFont font = ExportFont::Read(store);
    EXPECT_EQ(font.faceName, "DejaVu Sans");
    EXPECT_EQ(font.charSet, 0);
    EXPECT_EQ(store.ReadList(Settings::MEETING_TITLES),
              (std::vector<std::string>{"Board, annual", "Weekly"}));
    EXPECT_EQ(store.Read(Settings::ACTION_TITLES),
              "Follow Up, Call back"); // unquoted commas make no list
}

TEST_F(SettingsFile, ValueWrittenByAnotherProcessIsReadAtOnce)
{
    CQSettingsStore store(IniPath());
    store.Write(Settings::LAST_TEMPLATE, "/before.mtt");
    // Reading once before the fork gives the store a chance to remember the old value, which the
    // last check must then not see.
    ASSERT_EQ(store.Read(Settings::LAST_TEMPLATE), "/before.mtt");

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // The store is a temporary and is destroyed at the end of this statement. That has to
        // happen before _exit, which runs no destructors and also keeps the child from going on
        // with the remaining tests.
        CQSettingsStore(IniPath()).Write(Settings::LAST_TEMPLATE, "/written/by/the/next/process.mtt");
        _exit(0);
    }
    int status = 0;
    // Waiting for the child makes sure its write is finished before the parent reads again.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    EXPECT_EQ(store.Read(Settings::LAST_TEMPLATE), "/written/by/the/next/process.mtt");
}
} // namespace quorvane
