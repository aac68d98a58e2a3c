#include "platform/CPrivateTempFolder.h"

#include <QDir>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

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

// Makes path as a private folder, or accepts it when it already is one.
bool MakePrivateFolder(const std::string& path)
{
    if (mkdir(path.c_str(), 0700) == 0)
        return chmod(path.c_str(), 0700) == 0 && IsPrivateFolder(path);
    return errno == EEXIST && IsPrivateFolder(path);
}

std::string Candidate(const std::string& base, bool runtimeFolder)
{
    if (runtimeFolder)
        return base + "/quorvane";
    return base + "/quorvane-" + std::to_string(geteuid());
}
} // namespace

CPrivateTempFolder::CPrivateTempFolder(std::string baseFolder) : m_baseFolder(std::move(baseFolder)) {}

std::string CPrivateTempFolder::Path(std::string& error)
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

    const std::string candidate = Candidate(base, runtimeFolder);
    if (MakePrivateFolder(candidate))
    {
        m_path = candidate;
        return m_path;
    }

    // The usual name is taken (by a link, a file, another user's folder): make a unique one instead.
    std::string pattern = candidate + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr)
    {
        error = "Cannot create a private temporary folder in " + base + ": " + std::strerror(errno);
        return {};
    }
    m_path = buffer.data();
    return m_path;
}
