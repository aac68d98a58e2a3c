/*
 * Saves files through the atomic writer in a scratch folder and compares what is left on disk: the
 * target's bytes, its owner, mode or inode, and the full list of names in the folder. Failures are
 * provoked by paths, permissions, a size limit, a failing stream buffer, a throwing producer or a
 * kill signal. Saves that must die or run under other rights go through a child process or another
 * user, whose results come back as one string joined with "|". Folder permissions changed for such
 * a run are opened again before the results are checked.
 */
#include "../ScratchFolder.h"
#include "ChildProcess.h"
#include "FailingStreamBuffer.h"
#include "FileSizeLimit.h"
#include "OtherUser.h"
#include "platform/CAtomicFileWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sched.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quorvane
{
namespace
{
namespace fs = std::filesystem;
using Links = CAtomicFileWriter::Links;

// GoogleTest builds a new fixture for every test, so each test starts with its own m_folder and
// Names() lists just what that test left there.
class AtomicFileWriter : public ::testing::Test
{
protected:
    std::string PathOf(const std::string& name) const { return (m_folder / name).string(); }

    static std::string Read(const std::string& path)
    {
        // A file that cannot be opened reads as "", the same as an empty one, so the old and new
        // contents compared in these tests are not empty.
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
        // A directory iterator gives names in no particular order; sorting lets whole lists be
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }

    // The failure's text, or "" when the write succeeded.
    static std::string Write(const std::string& path, const std::string& bytes, Links links = Links::Follow)
    {
        return Outcome(CAtomicFileWriter::Write(path, links, [&bytes](std::ostream& out) { out << bytes; }));
    }

    // Turns a result into text that can be compared or joined into a child's answer. A failure of
    // any other kind is reported here, yet its text is still returned, so the caller's comparison
    // shows it as well.
    static std::string Outcome(const Result& result)
    {
        if (result)
            return "";
        EXPECT_EQ(result.GetFailure().kind, FailureKind::CannotWrite);
        return result.GetFailure().text;
    }

    static ino_t Inode(const std::string& path)
    {
        struct stat info = {};
        // 0 stands for a file that stat cannot reach.
        return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    }

    ScratchFolder m_folder;
};

// More than the writer's buffer, so pieces of it are written in every way the stream can pass them on.
std::string LargeText()
{
    // Numbered lines make a lost, doubled or swapped piece visible in a comparison, which one
    // repeated character would not. The loop stops with the first line that brings the text to
    // 300000 bytes or more.
    std::string text;
    for (int i = 0; text.size() < 300000; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

TEST_F(AtomicFileWriter, WritesEveryPieceInOrder)
{
    const std::string large = LargeText();
    const std::string path = PathOf("minutes.rtf");
    ASSERT_EQ(Outcome(CAtomicFileWriter::Write(path, Links::Follow,
                                               [&large](std::ostream& out)
                                               {
                                                   out << "head ";
                                                   out.write(large.data(),
                                                             static_cast<std::streamsize>(large.size()));
                                                   out << 'x' << large.substr(0, 10) << " tail";
                                               })),
              "");
    EXPECT_EQ(Read(path), "head " + large + "x" + large.substr(0, 10) + " tail");
    // The target being the sole name also proves that no temporary file stayed behind.
    EXPECT_EQ(Names(), std::vector<std::string>{"minutes.rtf"});
}

// Run as root, the replaced file stays another user's: root saving it must not make it root's.
TEST_F(AtomicFileWriter, ReplacesAFileAndKeepsItsOwnerGroupAndPermissions)
{
    const std::string path = PathOf("minutes.rtf");
    Create("minutes.rtf", "old minutes");
    OtherUser::Give(path);
    // Mode 0640 differs from the 0644 that a new file gets under the common umask 022, so a
    // replacement that did not copy the mode would be noticed.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    struct stat before = {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    ASSERT_EQ(Write(path, "new minutes"), "");
    EXPECT_EQ(Read(path), "new minutes");
    struct stat after = {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    // st_mode holds the file type beside the permission bits, so this also asks for a regular file
    // as before.
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(Names(), std::vector<std::string>{"minutes.rtf"});
}

// Renaming a new file onto the link's own path would turn the link into a plain file and leave
// real.rtf old. Both are checked: the link is still a link, and its target has the new text.
TEST_F(AtomicFileWriter, FollowReplacesTheFileALinkNames)
{
    Create("real.rtf", "old minutes");
    fs::create_symlink(PathOf("real.rtf"), PathOf("link.rtf"));
    ASSERT_EQ(Write(PathOf("link.rtf"), "new minutes"), "");
    EXPECT_TRUE(fs::is_symlink(PathOf("link.rtf")));
    EXPECT_EQ(Read(PathOf("real.rtf")), "new minutes");
}

// Every way a write can fail leaves the old file byte for byte, no temporary file, and says why.
TEST_F(AtomicFileWriter, FailureLeavesTheOldFileAndSaysWhy)
{
    const std::string large = LargeText();
    // Each row provokes one failure and leaves the other columns neutral: Links::Follow, SIZE_MAX,
    // RLIM_INFINITY and false. The stream limits fall before the first byte, early in the text
    // and, at 70000, well inside the text of at least 300000 bytes, so a failure is met at the
    // start as well as after much has been passed on.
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
    // old.rtf must exist before the loop, since every case checks it afterwards, even those aimed
    // at another path. gone.rtf is not created, which is what makes dangling.rtf dangle.
    Create("old.rtf", "old minutes");
    fs::create_directory(PathOf("folder"));
    fs::create_symlink(PathOf("old.rtf"), PathOf("link.rtf"));
    fs::create_symlink(PathOf("gone.rtf"), PathOf("dangling.rtf"));
    const std::vector<std::string> before = Names();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // /dev/full is taken as it stands; the other paths are placed inside the scratch folder.
        const std::string path = c.path.front() == '/' ? c.path : PathOf(c.path);
        // Stays empty unless the case limits the stream, and the writer is handed it either way.
        CAtomicFileWriter::StreamWrapper wrap;
        if (c.streamLimit != SIZE_MAX)
            wrap = [&c](std::streambuf& file)
            { return std::make_unique<FailingStreamBuffer>(file, c.streamLimit); };
        std::string error;
        {
            // The limit lives in this inner block, so it has ended before the checks and before
            // the next case writes. Without a limit the pointer is null.
            const std::unique_ptr<FileSizeLimit> limit =
                c.fileSizeLimit == RLIM_INFINITY ? nullptr : std::make_unique<FileSizeLimit>(c.fileSizeLimit);
            error = Outcome(CAtomicFileWriter::Write(
                path, c.links,
                [&](std::ostream& out)
                {
                    // The whole text is handed over before the throw, so the writer has to discard
                    // content it has already received. The exception's own text is then expected
                    // as the reason.
                    out << large;
                    if (c.throws)
                        throw std::runtime_error("out of paper");
                },
                wrap));
        }
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(Read(PathOf("old.rtf")), "old minutes");
        // Compared with the names from before the loop, so a temporary file, a vanished link or a
        // newly made "missing" folder would all show.
        EXPECT_EQ(Names(), before);
    }
}

// The folder is the other user's own, so only the file's permissions can stop the save: a rename would not
// ask them.
TEST_F(AtomicFileWriter, UnwritableTargetIsRefusedWithTheSystemsReason)
{
    Create("minutes.rtf", "old minutes");
    fs::permissions(PathOf("minutes.rtf"),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_symlink(PathOf("minutes.rtf"), PathOf("link.rtf"));
    // The empty name gives the folder itself, which the other user must own in order to create and
    // rename files there.
    for (const char* name : {"", "minutes.rtf", "link.rtf"})
        OtherUser::Give(PathOf(name));
    const std::vector<std::string> before = Names();
    // The same unwritable file is tried directly under both link policies and then through a link.
    // The three reasons are joined because Run hands back a single string.
    const std::string answer = OtherUser::Run(
        [&]
        {
            return Write(PathOf("minutes.rtf"), "new minutes", Links::Follow) + "|" +
                   Write(PathOf("minutes.rtf"), "new minutes", Links::Refuse) + "|" +
                   Write(PathOf("link.rtf"), "new minutes", Links::Follow);
        });
    EXPECT_EQ(answer, "Permission denied.|Permission denied.|Permission denied.");
    EXPECT_EQ(Read(PathOf("minutes.rtf")), "old minutes");
    EXPECT_EQ(Names(), before);
}

// In a folder the user may not write, neither a file the user may not write nor a new file can be saved.
TEST_F(AtomicFileWriter, ReadOnlyFolderIsRefusedWithTheSystemsReason)
{
    Create("minutes.rtf", "old minutes");
    fs::permissions(PathOf("minutes.rtf"), fs::perms::owner_read);
    OtherUser::Give(PathOf("minutes.rtf"));
    OtherUser::Give(m_folder.Path());
    // Read and execute without write let the user list and enter the folder but not create, rename
    // or delete in it. This comes last, once the file is in place.
    fs::permissions(m_folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    const std::string answer = OtherUser::Run(
        [&] {
            return Write(PathOf("minutes.rtf"), "new minutes") + "|" +
                   Write(PathOf("new.rtf"), "new minutes");
        });
    // Write permission on the folder is needed again to delete its entries when the test is over.
    fs::permissions(m_folder.Path(), fs::perms::owner_all);
    EXPECT_EQ(answer, "Permission denied.|Permission denied.");
    EXPECT_EQ(Read(PathOf("minutes.rtf")), "old minutes");
    EXPECT_EQ(Names(), std::vector<std::string>{"minutes.rtf"});
}

// As other editors do. The whole content is made before the file is touched, so a failure while making it,
// or a content the file may not grow to, leaves the file as it was.
TEST_F(AtomicFileWriter, WritableFileInAReadOnlyFolderIsWrittenInPlace)
{
    const std::string path = PathOf("minutes.rtf");
    const std::string old = "old minutes, longer than the new"; // the new end must not keep old bytes
    Create("minutes.rtf", old);
    OtherUser::Give(path);
    OtherUser::Give(m_folder.Path());
    fs::permissions(m_folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    // A replacement by rename would bring another inode, so an unchanged number at the end shows
    // that the file was written in place.
    const ino_t inode = Inode(path);
    const std::string answer = OtherUser::Run(
        [&]
        {
            // The first of three saves breaks off after some output. Reading the file at once
            // shows whether "partial minutes" reached it.
            std::string answers =
                Outcome(CAtomicFileWriter::Write(path, Links::Follow,
                                                 [](std::ostream& out)
                                                 {
                                                     out << "partial minutes";
                                                     throw std::runtime_error("out of paper");
                                                 }));
            answers += Read(path) == old ? "|kept|" : "|changed|";
            {
                // The limit equals the old length of 32 bytes while the new content has 36, so the
                // last 4 bytes do not fit. The old text must survive even though its replacement
                // begins with the same 32 bytes.
                const FileSizeLimit limit(old.size());
                answers += Write(path, old + "more");
            }
            answers += Read(path) == old ? "|kept|" : "|changed|";
            // The limit's block has ended, so this save can succeed. It adds an empty text, which
            // is why the expected answer ends in "|".
            return answers + Write(path, "new minutes");
        });
    fs::permissions(m_folder.Path(), fs::perms::owner_all);
    EXPECT_EQ(answer, "out of paper|kept|File too large.|kept|");
    EXPECT_EQ(Read(path), "new minutes");
    EXPECT_EQ(Inode(path), inode);
    EXPECT_EQ(Names(), std::vector<std::string>{"minutes.rtf"});
}

// SIGKILL cannot be caught, so no destructor or cleanup code runs in the child. The folder must
// therefore be in order at the very moment of the kill, without help from anything that would run
// later.
TEST_F(AtomicFileWriter, SaveKilledHalfWayLeavesTheOldFileAndNothingElse)
{
    Create("minutes.rtf", "old minutes");
    const std::string large = LargeText();
    const std::string answer = ChildProcess::Run(
        [&]
        {
            static_cast<void>(CAtomicFileWriter::Write(PathOf("minutes.rtf"), Links::Follow,
                                                       [&large](std::ostream& out)
                                                       {
                                                           out << large << large;
                                                           // Pushes the text out of the stream first, so that
                                                           // the kill strikes with data already written rather
                                                           // than still held in memory.
                                                           out.flush();
                                                           raise(SIGKILL);
                                                       }));
            // Reached only if the signal did not end the child; the comparison below would then
            // fail with this text.
            return std::string("not killed");
        });
    EXPECT_EQ(answer, "killed by signal 9");
    EXPECT_EQ(Read(PathOf("minutes.rtf")), "old minutes");
    EXPECT_EQ(Names(), std::vector<std::string>{"minutes.rtf"});
}

// Hidden files of this target's own naming that no save holds any more go; a save still writing its file
// holds it, and other names are not ours.
TEST_F(AtomicFileWriter, LeftOversOfKilledSavesAreRemovedByTheNextSave)
{
    // Of the four hidden files, only the first may go: it has this target's name and an ending of
    // 8 characters, and nobody holds it. The second differs from it just by the lock taken below,
    // the third by its short ending, the fourth by its target.
    Create("minutes.rtf", "old minutes");
    Create(".minutes.rtf.Ab3dEf9h", "left by a killed save");
    Create(".minutes.rtf.Zz9Yy8Xx", "a save still writing");
    Create(".minutes.rtf.keep", "not of our naming");
    Create(".other.rtf.Ab3dEf9h", "another target's");
    // An flock belongs to the open file description, not to the process, so this lock also stands
    // against a descriptor that the writer opens itself in this same process.
    const int held = open(PathOf(".minutes.rtf.Zz9Yy8Xx").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    EXPECT_EQ(Write(PathOf("minutes.rtf"), "new minutes"), "");
    close(held);
    EXPECT_EQ(Read(PathOf("minutes.rtf")), "new minutes");
    // Names sort by byte value, so the dot names come first and "Z" stands before "k".
    EXPECT_EQ(Names(), (std::vector<std::string>{".minutes.rtf.Zz9Yy8Xx", ".minutes.rtf.keep",
                                                 ".other.rtf.Ab3dEf9h", "minutes.rtf"}));
}

// 255 bytes is the usual limit for a name on Linux. A hidden name made of a dot, the full target
// name, a dot and 8 characters adds 10 bytes, so 245 would still fit, while 246 gives 256 and is
// the first length that does not.
TEST_F(AtomicFileWriter, EveryNameTheFileSystemTakesIsSavedAndReplaced)
{
    for (const std::size_t length : {246u, 247u, 250u, 255u})
    {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'm') + ".met";
        // The first save makes a new file and the second replaces it, so both ways are taken at
        // each length.
        EXPECT_EQ(Write(PathOf(name), "first"), "");
        EXPECT_EQ(Write(PathOf(name), "second"), "");
        EXPECT_EQ(Read(PathOf(name)), "second");
        EXPECT_EQ(Names(), std::vector<std::string>{name});
        // The next length expects its own name to be alone in the folder.
        fs::remove(PathOf(name));
    }
}

// Where no unnamed file can be named (here /proc is hidden), a hidden file beside the target takes its
// place. Its name fits beside the longest name, cut between characters; one left by a killed save goes
// with the next save.
TEST_F(AtomicFileWriter, WithoutUnnamedFilesAKilledSavesHiddenFileGoesWithTheNextSave)
{
    // Each é takes 2 bytes in UTF-8: 127 of them are 254 bytes, and the "x" fills the name to 255.
    std::string name;
    for (int i = 0; i < 127; ++i)
        name += "\u00e9";
    name += "x"; // 255 bytes
    Create(name, "old minutes");
    const std::string large = LargeText();
    // The mounts are made in a child, so the test process and later tests keep their /proc.
    const std::string answer = ChildProcess::Run(
        [&]
        {
            // The order matters: a mount namespace of its own first, then every mount made private
            // so that nothing spreads back to the system, and only then an empty tmpfs over /proc.
            // If a step is not permitted, the test is skipped below.
            if (unshare(CLONE_NEWNS) != 0 ||
                mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount("none", "/proc", "tmpfs", 0, nullptr) != 0)
                return std::string("no mount namespace");
            // A second child inside the first takes the kill, so the first lives on, with /proc
            // still hidden, to look at what was left and to save again.
            std::string answers = ChildProcess::Run(
                [&]
                {
                    static_cast<void>(CAtomicFileWriter::Write(PathOf(name), Links::Follow,
                                                               [&large](std::ostream& out)
                                                               {
                                                                   out << large;
                                                                   out.flush();
                                                                   raise(SIGKILL);
                                                               }));
                    return std::string("not killed");
                });
            // Adds every name except the target's, which puts the left-over hidden file into the
            // answer.
            for (const std::string& entry : Names())
                answers += entry == name ? "" : "|" + entry;
            // A save that succeeds adds nothing between the two bars, and one remaining name
            // follows, so the answer ends in "||1".
            answers += "|" + Write(PathOf(name), "new minutes") + "|";
            return answers + std::to_string(Names().size());
        });
    if (answer == "no mount namespace")
        GTEST_SKIP() << "hiding /proc needs a mount namespace of our own";
    // The dot, 122 é of 2 bytes each and the second dot make 246 bytes, and 8 more characters make
    // 254. Another é would make 256, over the limit of 255, and a single byte more would split the
    // character.
    std::string hidden = ".";
    for (int i = 0; i < 122; ++i)
        hidden += "\u00e9";
    hidden += ".";
    // The 8 characters at the end of the hidden name are not known beforehand, so just their count
    // is checked: 19 + 246 + 8 + 3 = 276 bytes in all. The fixed parts on both sides are compared
    // separately.
    ASSERT_EQ(answer.size(), std::string("killed by signal 9|").size() + hidden.size() + 8 + 3) << answer;
    EXPECT_EQ(answer.substr(0, 19 + hidden.size()), "killed by signal 9|" + hidden);
    EXPECT_EQ(answer.substr(answer.size() - 3), "||1");
    EXPECT_EQ(Read(PathOf(name)), "new minutes");
}

// Root passes the permission checks that would stop an ordinary user, so the refusal has to come
// from comparing owners. The last line shows that it belongs to Links::Refuse: the same file is
// accepted with Links::Follow.
TEST_F(AtomicFileWriter, RefuseNeverReplacesAnotherUsersFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a file away";
    Create("auto.met", "another user's");
    OtherUser::Give(PathOf("auto.met"));
    EXPECT_EQ(Write(PathOf("auto.met"), "mine", Links::Refuse), "It belongs to another user.");
    EXPECT_EQ(Read(PathOf("auto.met")), "another user's");
    EXPECT_EQ(Write(PathOf("auto.met"), "mine", Links::Follow), "");
}
} // namespace
} // namespace quorvane
