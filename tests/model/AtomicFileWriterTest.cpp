/*
 * Tests CAtomicFileWriter::Write against real files in a scratch folder. A test sets up files and
 * links, lets a producer write to the stream it is handed, and then compares three things: the
 * result with its error text, the bytes of the target, and the names left in the folder. Failures
 * are provoked from outside by paths, permissions, ownership and a file size limit, and from
 * inside by a throwing producer or a stream buffer that stops after a given number of bytes.
 */
#include "../ScratchFolder.h"
#include "FailingStreamBuffer.h"
#include "FileSizeLimit.h"
#include "model/CAtomicFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using Links = CAtomicFileWriter::Links;

class AtomicFileWriter : public ::testing::Test
{
protected:
    std::string PathOf(const std::string& name) const { return (m_folder / name).string(); }

    // A file that cannot be opened reads as an empty string, so expected contents are best not
    // empty. Binary mode keeps the bytes as they are.
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void Create(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
    }

    // The names in the folder, hidden ones included (a left-over temporary file would show).
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder.Path()))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified; sorting makes two listings comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Short form for tests whose producer writes one string. An empty wrap means the writer's
    // stream is used without a failing buffer in between.
    static bool Write(const std::string& path, const std::string& bytes, std::string& error,
                      Links links = Links::Follow, const CAtomicFileWriter::StreamWrapper& wrap = {})
    {
        return CAtomicFileWriter::Write(
            path, links, [&bytes](std::ostream& out) { out << bytes; }, error, wrap);
    }

    ScratchFolder m_folder;
};

// More than the writer's buffer, so pieces of it are written in every way the stream can pass them on.
std::string LargeText()
{
    // The running number makes each line differ, so a piece that is lost, doubled or out of place
    // changes the comparison. The text ends with the first line that brings it to 300000 bytes or
    // more.
    std::string text;
    for (int i = 0; text.size() < 300000; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

// Mixes short inserts, one block of over 300000 bytes and a single character, so small pieces are
// pending both before and after the large one. Any reordering between them would show in the
// comparison.
TEST_F(AtomicFileWriter, WritesEveryPieceInOrder)
{
    const std::string large = LargeText();
    const std::string path = PathOf("minutes.rtf");
    std::string error;
    ASSERT_TRUE(CAtomicFileWriter::Write(
        path, Links::Follow,
        [&large](std::ostream& out)
        {
            out << "head ";
            out.write(large.data(), static_cast<std::streamsize>(large.size()));
            out << 'x' << large.substr(0, 10) << " tail";
        },
        error))
        << error;
    EXPECT_EQ(Read(path), "head " + large + "x" + large.substr(0, 10) + " tail");
    // The target as the only name proves that no temporary file stayed behind.
    EXPECT_EQ(Names(), std::vector<std::string>{"minutes.rtf"});
}

TEST_F(AtomicFileWriter, ReplacesAFileAndKeepsItsPermissions)
{
    const std::string path = PathOf("minutes.rtf");
    Create("minutes.rtf", "old minutes");
    // Set explicitly, so the expected rights do not depend on the umask of the test run.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    std::string error;
    ASSERT_TRUE(Write(path, "new minutes", error)) << error;
    EXPECT_EQ(Read(path), "new minutes");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Names(), std::vector<std::string>{"minutes.rtf"});
}

TEST_F(AtomicFileWriter, FollowReplacesTheFileALinkNames)
{
    Create("real.rtf", "old minutes");
    fs::create_symlink(PathOf("real.rtf"), PathOf("link.rtf"));
    std::string error;
    ASSERT_TRUE(Write(PathOf("link.rtf"), "new minutes", error)) << error;
    // The link must still be a link: replacing the path as given would have put a regular file in
    // its place and left real.rtf with the old text.
    EXPECT_TRUE(fs::is_symlink(PathOf("link.rtf")));
    EXPECT_EQ(Read(PathOf("real.rtf")), "new minutes");
}

// Every way a write can fail leaves the old file byte for byte, no temporary file, and says why.
TEST_F(AtomicFileWriter, FailureLeavesTheOldFileAndSaysWhy)
{
    const std::string large = LargeText();
    // One row per failure: where to write, how links are treated, which fault is injected, and the
    // exact error text expected. A row without a limit or a throw fails by its path alone.
    const struct
    {
        const char* name;
        std::string path; // relative to the folder, or absolute
        Links links;
        std::size_t streamLimit; // bytes the stream lets through; SIZE_MAX for all
        rlim_t fileSizeLimit;    // RLIM_INFINITY for none
        bool throws;
        std::string error;
    } cases[] = {
        {"missing folder", "missing/minutes.rtf", Links::Follow, SIZE_MAX, RLIM_INFINITY, false,
         "No such file or directory."},
        {"folder inside a file", "old.rtf/minutes.rtf", Links::Follow, SIZE_MAX, RLIM_INFINITY, false,
         "Not a directory."},
        {"a folder", "folder", Links::Follow, SIZE_MAX, RLIM_INFINITY, false, "Is a directory."},
        {"a device", "/dev/full", Links::Follow, SIZE_MAX, RLIM_INFINITY, false, "It is not a regular file."},
        {"dangling link", "dangling.rtf", Links::Follow, SIZE_MAX, RLIM_INFINITY, false,
         "No such file or directory."},
        {"link refused", "link.rtf", Links::Refuse, SIZE_MAX, RLIM_INFINITY, false,
         "It is a symbolic link, which is never followed here."},
        {"file too large", "old.rtf", Links::Follow, SIZE_MAX, 100000, false, "File too large."},
        {"producer throws", "old.rtf", Links::Follow, SIZE_MAX, RLIM_INFINITY, true, "out of paper"},
        {"stream fails at once", "old.rtf", Links::Follow, 0, RLIM_INFINITY, false,
         "The data could not be written."},
        {"stream fails after 1 byte", "old.rtf", Links::Follow, 1, RLIM_INFINITY, false,
         "The data could not be written."},
        {"stream fails after 40 bytes", "old.rtf", Links::Follow, 40, RLIM_INFINITY, false,
         "The data could not be written."},
        {"stream fails after a buffer", "old.rtf", Links::Follow, 70000, RLIM_INFINITY, false,
         "The data could not be written."},
    };
    Create("old.rtf", "old minutes");
    fs::create_directory(PathOf("folder"));
    fs::create_symlink(PathOf("old.rtf"), PathOf("link.rtf"));
    fs::create_symlink(PathOf("gone.rtf"), PathOf("dangling.rtf"));
    // Taken after the set-up, so it holds old.rtf, the folder and both links; a temporary file
    // left by any case would make the later listing differ.
    const std::vector<std::string> before = Names();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = c.path.front() == '/' ? c.path : PathOf(c.path);
        CAtomicFileWriter::StreamWrapper wrap;
        // The wrapper puts a buffer with a byte limit in front of the file's own. The limits 0, 1,
        // 40 and 70000 make it give up at different stages of a text of over 300000 bytes.
        if (c.streamLimit != SIZE_MAX)
            wrap = [&c](std::streambuf& file)
            { return std::make_unique<FailingStreamBuffer>(file, c.streamLimit); };
        std::string error;
        bool written = false;
        {
            // Lives just for the write, so the limit object is gone before the checks below run
            // and report.
            const std::unique_ptr<FileSizeLimit> limit =
                c.fileSizeLimit == RLIM_INFINITY ? nullptr : std::make_unique<FileSizeLimit>(c.fileSizeLimit);
            written = CAtomicFileWriter::Write(
                path, c.links,
                [&](std::ostream& out)
                {
                    // The whole text goes out before the throw, so the producer fails when much
                    // has been written already. It also exceeds the 100000 bytes of the file size
                    // case.
                    out << large;
                    if (c.throws)
                        throw std::runtime_error("out of paper");
                },
                error, wrap);
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(error, c.error);
        // Checked in every case, also where the path names something else, because the links and
        // the nested path lead to or through this file.
        EXPECT_EQ(Read(PathOf("old.rtf")), "old minutes");
        EXPECT_EQ(Names(), before);
    }
}

TEST_F(AtomicFileWriter, ReadOnlyFolderIsRefusedWithTheSystemsReason)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    Create("minutes.rtf", "old minutes");
    // Without write permission on the folder no entry can be created or renamed in it, although
    // the old file itself is writable.
    fs::permissions(m_folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    std::string error;
    const bool written = Write(PathOf("minutes.rtf"), "new minutes", error);
    // Given back before the checks, since entries of a folder without write permission could not
    // be removed afterwards.
    fs::permissions(m_folder.Path(), fs::perms::owner_all);
    EXPECT_FALSE(written);
    EXPECT_EQ(error, "Permission denied.");
    EXPECT_EQ(Read(PathOf("minutes.rtf")), "old minutes");
    EXPECT_EQ(Names(), std::vector<std::string>{"minutes.rtf"});
}

// Ownership counts with Links::Refuse only: the same file, still owned by the other user, is
// replaced at the end with Links::Follow. Needs root, because chown to another user is denied to
// others.
TEST_F(AtomicFileWriter, RefuseNeverReplacesAnotherUsersFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file away";
    Create("auto.met", "another user's");
    ASSERT_EQ(chown(PathOf("auto.met").c_str(), 65534, 65534), 0);
    std::string error;
    EXPECT_FALSE(Write(PathOf("auto.met"), "mine", error, Links::Refuse));
    EXPECT_EQ(error, "It belongs to another user.");
    EXPECT_EQ(Read(PathOf("auto.met")), "another user's");
    EXPECT_TRUE(Write(PathOf("auto.met"), "mine", error, Links::Follow)) << error;
}
} // namespace
