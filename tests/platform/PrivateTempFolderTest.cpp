/*
 * Checks where a user's private temporary folder is made and what happens when its name is already
 * in use. Each CPrivateTempFolder built on the same base stands for another run of the program, so
 * the tests build several in turn and expect equal paths. A path that is returned is then examined
 * on disk for type, owner and mode, while a failure is compared as the full text shown to the
 * user.
 */
#include "../ScratchFolder.h"
#include "OtherUser.h"
#include "platform/qt/CPrivateTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quorvane
{
namespace fs = std::filesystem;

namespace
{
class PrivateTempFolder : public ::testing::Test
{
protected:
    // For user id 1000 the name is "quorvane-1000" in the base folder.
    std::string UsualName() const { return (m_base / ("quorvane-" + std::to_string(geteuid()))).string(); }

    // The folder's path, or "failed: " and the text the user would see.
    static std::string PathOrFailure(CPrivateTempFolder&& folder)
    {
        const ResultOf<std::string> path = folder.Path();
        if (path)
            return path.Value();
        EXPECT_EQ(path.GetFailure().kind, FailureKind::CannotWrite);
        EXPECT_EQ(path.GetFailure().caption, "Quorvane");
        return "failed: " + path.GetFailure().text;
    }

    static void ExpectPrivate(const std::string& path)
    {
        struct stat info = {};
        // lstat looks at the name itself, so a link to a private folder does not pass for one.
        ASSERT_EQ(lstat(path.c_str(), &info), 0) << path;
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_uid, geteuid());
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }

    ScratchFolder m_scratch;
    // Refers into m_scratch and so must be declared after it, as members are initialised in the
    // order of declaration.
    const fs::path& m_base = m_scratch.Path();
};
} // namespace

TEST_F(PrivateTempFolder, IsMadeOnceWithModeOwnerOnly)
{
    // With an empty mask no permission bits are taken away by the system, so mode 0700 has to come
    // from the class itself. The old mask is back before the first ASSERT, which could leave the
    // test early.
    const mode_t oldMask = umask(0);
    CPrivateTempFolder folder(m_base.string());
    const ResultOf<std::string> path = folder.Path();
    umask(oldMask);
    ASSERT_TRUE(path);
    EXPECT_EQ(path.Value(), UsualName());
    ExpectPrivate(path.Value());
    EXPECT_EQ(folder.Path().Value(), path.Value());
    EXPECT_EQ(PathOrFailure(CPrivateTempFolder(m_base.string())),
              path.Value()); // the next run finds it too
}

// Every run must find the automatic save where the last one left it: never a fresh random name.
TEST_F(PrivateTempFolder, NameTakenByAnythingElseGivesTheSameSecondNameEveryRun)
{
    const fs::path elsewhere = m_base / "elsewhere";
    fs::create_directory(elsewhere);
    const auto takeByLink = [&] { fs::create_directory_symlink(elsewhere, UsualName()); };
    const auto takeByFile = [&] { std::ofstream(UsualName()) << "not a folder"; };
    // Here the folder belongs to this very user, but mode 0777 lets others in, so it does not
    // count as private.
    const auto takeByOpenFolder = [&]
    {
        fs::create_directory(UsualName());
        fs::permissions(UsualName(), fs::perms::all);
    };
    const std::string second = CPrivateTempFolder::SecondName(UsualName());
    for (const std::function<void()>& take :
         std::vector<std::function<void()>>{takeByLink, takeByFile, takeByOpenFolder})
    {
        fs::remove_all(UsualName());
        take();
        // The first object has to make the folder with the second name, the next has to accept the
        // one it finds there.
        EXPECT_EQ(PathOrFailure(CPrivateTempFolder(m_base.string())), second);
        EXPECT_EQ(PathOrFailure(CPrivateTempFolder(m_base.string())), second);
        ExpectPrivate(second);
        // A folder made through the link would have appeared in here.
        EXPECT_TRUE(fs::is_empty(elsewhere));
        fs::remove_all(second);
    }
}

// A link blocks the first name and a plain file the second. The text must name both, so that the
// user can see what to clear away.
TEST_F(PrivateTempFolder, BothNamesTakenGiveATextForTheUser)
{
    const std::string second = CPrivateTempFolder::SecondName(UsualName());
    fs::create_directory_symlink(m_base, UsualName());
    std::ofstream(second) << "not a folder";
    const std::string uid = std::to_string(geteuid());
    EXPECT_EQ(PathOrFailure(CPrivateTempFolder(m_base.string())),
              "failed: Cannot create a private temporary folder in " + m_base.string() +
                  ": the names quorvane-" + uid + " and quorvane-" + uid +
                  "-2 are taken by something that is not a private folder of this user.");
}

TEST_F(PrivateTempFolder, RuntimeFolderIsPreferred)
{
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    // A copy is kept because setenv may invalidate the text that getenv points to. An unset
    // variable is told apart by the null pointer and is unset again afterwards.
    const std::string saved = old != nullptr ? old : "";
    fs::permissions(m_base, fs::perms::owner_all, fs::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", m_base.c_str(), 1);
    const std::string path = PathOrFailure(CPrivateTempFolder());
    if (old != nullptr)
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(path, (m_base / "quorvane").string());
    ExpectPrivate(path);
}

TEST_F(PrivateTempFolder, UnwritableBaseReportsWhy)
{
    OtherUser::Give(m_base);
    // Mode 0500 lets the owner enter the base but create nothing in it, so the system's reason is
    // reported rather than names being taken.
    fs::permissions(m_base, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    EXPECT_EQ(OtherUser::Run([&] { return PathOrFailure(CPrivateTempFolder(m_base.string())); }),
              "failed: Cannot create a private temporary folder in " + m_base.string() +
                  ": Permission denied.");
}
} // namespace quorvane
