/*
 * Tests the files that make the program known to the desktop. The first test compiles a type
 * database in a scratch folder and asks Qt for the types of sample files copied there under other
 * names; it needs update-mime-database and the system's freedesktop.org.xml. The second reads the
 * desktop entry as text and looks for the icon file.
 */
#include "ScratchFolder.h"

#include <QFile>
#include <QMimeDatabase>
#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>

namespace quorvane
{
namespace
{
const QString APP_ID = QStringLiteral("com.fettlewood.Quorvane");
// The macro has to be a string literal supplied by the build.
const QString DESKTOP_DIR = QStringLiteral(QUORVANE_DESKTOP_DIR);
} // namespace

// The file types as desktop programs see them once installed: the package compiled by update-mime-database
// beside the desktop's own types (whose PCX rule also matches the first byte), read through Qt.
TEST(DesktopFiles, MeetingFilesAreKnownByNameAndByTheirFirstBytes)
{
    ScratchFolder scratch;
    // update-mime-database reads the XML files from the packages folder inside the folder it is
    // given, hence this layout.
    const std::filesystem::path packages = scratch / "mime" / "packages";
    std::filesystem::create_directories(packages);
    std::filesystem::copy_file((DESKTOP_DIR + "/" + APP_ID + ".xml").toStdString(),
                               packages / (APP_ID + ".xml").toStdString());
    std::filesystem::copy_file("/usr/share/mime/packages/freedesktop.org.xml",
                               packages / "freedesktop.org.xml");
    QProcess compile;
    compile.start(QStringLiteral("update-mime-database"),
                  {QString::fromStdString((scratch / "mime").string())});
    // Also false when the program cannot be started, so a missing tool fails here.
    ASSERT_TRUE(compile.waitForFinished(60000));
    ASSERT_EQ(compile.exitCode(), 0) << compile.readAllStandardError().toStdString();
    const std::string data = QUORVANE_TEST_DATA "/model/";
    // The .bin names do not point to a meeting, so the first bytes must decide. The .mtt copy has
    // the same bytes as weekly.met, so there the name must make the difference.
    for (const auto& [from, to] : {std::pair{"weekly.met", "renamed.bin"},
                                   {"old-v0.met", "oldest.bin"},
                                   {"weekly.met", "template.mtt"}})
        std::filesystem::copy_file(data + from, scratch / to);
    std::filesystem::copy_file(QUORVANE_TEST_DATA "/model/weekly.json", scratch / "text.bin");
    // Qt reads the folders once, at the first question.
    qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(scratch.Path().string()));

    QMimeDatabase types;
    const auto typeOf = [&scratch, &types](const char* name)
    { return types.mimeTypeForFile(QString::fromStdString((scratch / name).string())).name(); };
    EXPECT_EQ(typeOf("renamed.bin"), QStringLiteral("application/x-quorvane-meeting"));
    EXPECT_EQ(typeOf("oldest.bin"), QStringLiteral("application/x-quorvane-meeting"));
    EXPECT_EQ(typeOf("template.mtt"), QStringLiteral("application/x-quorvane-template"));
    // The counter-check: a JSON file under a .bin name must not pass for a meeting.
    EXPECT_NE(typeOf("text.bin"), QStringLiteral("application/x-quorvane-meeting"));
    EXPECT_TRUE(types.mimeTypeForName(QStringLiteral("application/x-quorvane-template"))
                    .inherits(QStringLiteral("application/x-quorvane-meeting")));
}

TEST(DesktopFiles, TheEntryOpensBothTypesWithTheProgram)
{
    QFile file(DESKTOP_DIR + "/" + APP_ID + ".desktop");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // Whole lines are compared, so their order is free but a different spacing or an added type
    // fails.
    EXPECT_TRUE(lines.contains(QStringLiteral("Exec=quorvane %f")));
    EXPECT_TRUE(lines.contains("Icon=" + APP_ID));
    EXPECT_TRUE(lines.contains(
        QStringLiteral("MimeType=application/x-quorvane-meeting;application/x-quorvane-template;")));
    EXPECT_TRUE(QFile::exists(DESKTOP_DIR + "/" + APP_ID + ".svg"));
}
} // namespace quorvane
