#include "platform/qt/CPrivateTempFolder.h"

#include <QDir>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quorvane
{
namespace
{
// A folder of the user's own that nobody else can write into.
bool IsPrivateFolder(const std::string& path)
{
    struct stat info = {};
    if (lstat(path.c_str(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

// Makes path as a private folder, or accepts it when it already is one. Otherwise the system's error, or
// 0 when the name is taken by something that is not a private folder of the user's.
bool MakePrivateFolder(const std::string& path, int& error)
{
    if (mkdir(path.c_str(), 0700) == 0)
    {
        if (chmod(path.c_str(), 0700) == 0 && IsPrivateFolder(path))
            return true;
        error = errno;
        return false;
    }
    error = errno == EEXIST ? 0 : errno;
    return error == 0 && IsPrivateFolder(path);
}

std::string Candidate(const std::string& base, bool runtimeFolder)
{
    if (runtimeFolder)
        return base + "/quorvane";
    return base + "/quorvane-" + std::to_string(geteuid());
}

std::string FileName(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}
} // namespace

CPrivateTempFolder::CPrivateTempFolder(std::string baseFolder) : m_baseFolder(std::move(baseFolder)) {}

ResultOf<std::string> CPrivateTempFolder::Path()
{
    if (!m_path.empty() && IsPrivateFolder(m_path))
        return m_path;
    m_path.clear();

    std::string base = m_baseFolder;
    bool runtimeFolder = false;
    if (base.empty())
    {
        // The runtime folder is the user's own by definition; still check it, it is outside input.
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime != nullptr && runtime[0] == '/' && IsPrivateFolder(runtime))
        {
            base = runtime;
            runtimeFolder = true;
        }
        else
        {
            base = QDir::tempPath().toStdString();
        }
    }

    // Never a fresh random name: the automatic save must be found in the same place by the next run.
    const std::string usual = Candidate(base, runtimeFolder);
    const std::string second = SecondName(usual);
    int systemError = 0;
    for (const std::string& candidate : {usual, second})
    {
        int error = 0;
        if (MakePrivateFolder(candidate, error))
        {
            m_path = candidate;
            return m_path;
        }
        if (error != 0)
            systemError = error;
    }
    const std::string reason = systemError != 0
                                   ? std::string(std::strerror(systemError))
                                   : "the names " + FileName(usual) + " and " + FileName(second) +
                                         " are taken by something that is not a private folder "
                                         "of this user";
    return Failure{FailureKind::CannotWrite,
                   "Cannot create a private temporary folder in " + base + ": " + reason + ".", "Quorvane"};
}
} // namespace quorvane
