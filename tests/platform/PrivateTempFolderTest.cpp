#include "../ScratchFolder.h"
#include "platform/CPrivateTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
class PrivateTempFolder : public ::testing::Test
{
protected:
    std::string UsualName() const { return (m_base / ("quorvane-" + std::to_string(geteuid()))).string(); }

    static void ExpectPrivate(const std::string& path)
    {
        struct stat info = {};
        ASSERT_EQ(lstat(path.c_str(), &info), 0) << path;
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_uid, geteuid());
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }

    ScratchFolder m_scratch;
    const fs::path& m_base = m_scratch.Path();
};
} // namespace

TEST_F(PrivateTempFolder, IsMadeOnceWithModeOwnerOnly)
{
    const mode_t oldMask = umask(0);
    CPrivateTempFolder folder(m_base.string());
    std::string error;
    const std::string path = folder.Path(error);
    umask(oldMask);
    EXPECT_EQ(path, UsualName());
    ExpectPrivate(path);
    EXPECT_EQ(folder.Path(error), path);
    EXPECT_EQ(CPrivateTempFolder(m_base.string()).Path(error), path); // the next run finds the same folder
}

TEST_F(PrivateTempFolder, NameTakenByAnythingElseIsNeverUsed)
{
    const fs::path elsewhere = m_base / "elsewhere";
    fs::create_directory(elsewhere);
    const auto takeByLink = [&] { fs::create_directory_symlink(elsewhere, UsualName()); };
    const auto takeByFile = [&] { std::ofstream(UsualName()) << "not a folder"; };
    const auto takeByOpenFolder = [&]
    {
        fs::create_directory(UsualName());
        fs::permissions(UsualName(), fs::perms::all);
    };
    for (const std::function<void()>& take :
         std::vector<std::function<void()>>{takeByLink, takeByFile, takeByOpenFolder})
    {
        fs::remove_all(UsualName());
        take();
        std::string error;
        const std::string path = CPrivateTempFolder(m_base.string()).Path(error);
        ASSERT_FALSE(path.empty()) << error;
        EXPECT_NE(path, UsualName());
        EXPECT_EQ(fs::path(path).parent_path(), m_base);
        ExpectPrivate(path);
        EXPECT_TRUE(fs::is_empty(elsewhere));
        fs::remove_all(path);
    }
}

TEST_F(PrivateTempFolder, RuntimeFolderIsPreferred)
{
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = old != nullptr ? old : "";
    fs::permissions(m_base, fs::perms::owner_all, fs::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", m_base.c_str(), 1);
    std::string error;
    const std::string path = CPrivateTempFolder().Path(error);
    if (old != nullptr)
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(path, (m_base / "quorvane").string());
    ExpectPrivate(path);
}

TEST_F(PrivateTempFolder, UnwritableBaseReportsWhy)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    fs::permissions(m_base, fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
    std::string error;
    EXPECT_TRUE(CPrivateTempFolder(m_base.string()).Path(error).empty());
    EXPECT_NE(error.find(m_base.string()), std::string::npos);
}
