#include "document/CAutoSave.h"

#include "document/AppTitle.h"
#include "document/CMeetingFile.h"
#include "document/CVexdalDoc.h"
#include "document/IMinutesView.h"
#include "document/IUserInteraction.h"
#include "document/NewMeetingAnswers.h"
#include "model/CMeeting.h"
#include "platform/CAtomicFileWriter.h"
#include "platform/ITempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane
{
namespace
{
constexpr std::string_view RECORD_SUFFIX = ".source";
constexpr std::string_view LOCK_SUFFIX = ".lock";
constexpr std::string_view EXTENSION = ".met";
// Kept aside by earlier versions of the program.
constexpr std::string_view KEPT_PREFIX = "Unsaved-";

std::string RecordOf(const std::string& meeting)
{
    return meeting + std::string(RECORD_SUFFIX);
}

std::string LockOf(const std::string& meeting)
{
    return meeting + std::string(LOCK_SUFFIX);
}

// "VexdalAutoSave": the start of every automatic save's name.
std::string BaseName()
{
    const std::string_view name = CVexdalDoc::AUTO_SAVE_NAME;
    return std::string(name.substr(0, name.size() - EXTENSION.size()));
}

std::string Contents(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return file ? std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>())
                : std::string();
}

bool Exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

void RemoveFile(const std::string& path)
{
    std::error_code error;
    std::filesystem::remove(path, error);
}

// When the file at path was last changed, to the millisecond.
std::optional<CAutoSave::Time> ModifiedAt(const std::string& path)
{
    std::error_code error;
    const std::filesystem::file_time_type modified = std::filesystem::last_write_time(path, error);
    if (error)
        return std::nullopt;
    return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::file_clock::to_sys(modified));
}

// Whether fd, locked, is still the file at path: whoever held it may have removed it meanwhile.
bool StillNamed(int fd, const std::string& path)
{
    struct stat held = {};
    struct stat named = {};
    return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

// Locks the lock file at path, making it when it is missing; -1 when a running copy holds it.
int TakeLock(const std::string& path)
{
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
        if (fd < 0)
            return -1;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        {
            close(fd);
            return -1;
        }
        if (StillNamed(fd, path))
            return fd;
        close(fd);
    }
    return -1;
}

// The lock file goes before its lock, so nobody can lock it once it is let go.
void ReleaseLock(const std::string& path, int fd)
{
    unlink(path.c_str());
    close(fd);
}

// Only the same bytes in the file prove the changes were saved: a file written after the automatic save
// may as well be another program's edit of the older meeting.
bool HoldsUnsavedChanges(const CAutoSave::Copy& copy)
{
    return copy.source.empty() || !Exists(copy.source) || Contents(copy.meeting) != Contents(copy.source);
}

bool IsAutoSaveName(const std::string& name)
{
    const auto startsWith = [&name](std::string_view prefix) { return name.rfind(prefix, 0) == 0; };
    const bool endsWithExtension =
        name.size() >= EXTENSION.size() &&
        name.compare(name.size() - EXTENSION.size(), EXTENSION.size(), EXTENSION) == 0;
    const std::string base = BaseName();
    return endsWithExtension &&
           ((startsWith(base) && name.size() >= base.size() + EXTENSION.size()) ||
            (startsWith(KEPT_PREFIX) && name.size() >= KEPT_PREFIX.size() + EXTENSION.size()));
}
} // namespace

CAutoSave::CAutoSave(CVexdalDoc& doc, IUserInteraction& user, ITempFolder& folder)
    : m_doc(doc), m_user(user), m_folder(folder)
{
}

CAutoSave::~CAutoSave()
{
    for (const auto& [meeting, fd] : m_held)
        ReleaseLock(LockOf(meeting), fd);
    if (m_ownLock >= 0)
        ReleaseLock(LockOf(m_own), m_ownLock);
}

std::string CAutoSave::Folder() const
{
    // No folder means no automatic save to record or recover.
    const ResultOf<std::string> folder = m_folder.Path();
    return folder ? folder.Value() : std::string();
}

void CAutoSave::Save()
{
    // This copy's own automatic save, with its lock taken at the first one.
    m_doc.SetAutoSaveName(OwnName());
    if (m_doc.AutoSave())
        RecordSource(m_doc.GetPathName());
}

std::string CAutoSave::OwnName()
{
    const std::string folder = Folder();
    if (m_ownLock < 0 && !folder.empty())
    {
        // A name no other copy has, nor an automatic save left behind.
        for (int attempt = 0; attempt < 10 && m_ownLock < 0; ++attempt)
        {
            std::string lock =
                folder + "/" + BaseName() + "-XXXXXX" + std::string(EXTENSION) + std::string(LOCK_SUFFIX);
            const int suffix = static_cast<int>(EXTENSION.size() + LOCK_SUFFIX.size());
            const int fd = mkostemps(lock.data(), suffix, O_CLOEXEC);
            if (fd < 0)
                break;
            const std::string meeting = lock.substr(0, lock.size() - LOCK_SUFFIX.size());
            if (flock(fd, LOCK_EX | LOCK_NB) == 0 && !Exists(meeting))
            {
                m_own = meeting;
                m_ownLock = fd;
            }
            else
            {
                ReleaseLock(lock, fd);
            }
        }
    }
    // Without a lock (no private folder) the automatic save has nowhere to go and says so itself.
    return m_own.empty() ? CVexdalDoc::AUTO_SAVE_NAME : std::filesystem::path(m_own).filename().string();
}

void CAutoSave::RecordSource(const std::string& meetingPath)
{
    if (m_own.empty())
        return;
    const Result written =
        CAtomicFileWriter::Write(RecordOf(m_own), CAtomicFileWriter::Links::Refuse,
                                 [&meetingPath](std::ostream& out) { out << meetingPath; });
    if (written.Ok())
        DropAdopted();
}

void CAutoSave::Remove()
{
    if (!m_own.empty())
    {
        RemoveFile(m_own);
        RemoveFile(RecordOf(m_own));
    }
    DropAdopted();
}

std::vector<CAutoSave::Copy> CAutoSave::Abandoned()
{
    const std::string folder = Folder();
    if (folder.empty())
        return {};
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    {
        std::error_code typeError;
        if (entry.is_regular_file(typeError) && IsAutoSaveName(entry.path().filename().string()))
            found.push_back(entry.path().string());
    }
    std::sort(found.begin(), found.end());
    std::vector<Copy> copies;
    for (const std::string& meeting : found)
    {
        if (meeting == m_own || m_held.count(meeting) != 0)
            continue;
        const int lock = TakeLock(LockOf(meeting));
        if (lock < 0)
            continue; // its copy is still running
        const std::optional<Time> saved = ModifiedAt(meeting);
        if (!saved)
        {
            ReleaseLock(LockOf(meeting), lock); // its copy ended normally meanwhile
            continue;
        }
        Copy copy{meeting, Contents(RecordOf(meeting)), *saved};
        if (!copy.source.empty())
        {
            const std::optional<Time> sourceModified = ModifiedAt(copy.source);
            copy.sourceChangedSince = sourceModified && *sourceModified > copy.saved;
        }
        m_held.emplace(meeting, lock);
        if (HoldsUnsavedChanges(copy))
            copies.push_back(std::move(copy));
        else
            Drop(copy);
    }
    std::stable_sort(copies.begin(), copies.end(),
                     [](const Copy& a, const Copy& b) { return a.saved > b.saved; });
    return copies;
}

void CAutoSave::Drop(const Copy& copy)
{
    RemoveFile(copy.meeting);
    RemoveFile(RecordOf(copy.meeting));
    const auto held = m_held.find(copy.meeting);
    if (held != m_held.end())
    {
        ReleaseLock(LockOf(copy.meeting), held->second);
        m_held.erase(held);
    }
    m_adopted.erase(std::remove(m_adopted.begin(), m_adopted.end(), copy.meeting), m_adopted.end());
}

void CAutoSave::OfferRecovery(const Ask& ask)
{
    for (const Copy& copy : Abandoned())
    {
        const Choice choice = ask(copy);
        if (choice == Choice::Recover && Recover(copy))
        {
            // Kept until the meeting is saved or its changes are given up: a second crash loses nothing.
            if (m_held.count(copy.meeting) != 0)
                m_adopted.push_back(copy.meeting);
            break; // the others wait: recovering one more would replace this one
        }
        if (choice == Choice::Discard)
            Drop(copy);
    }
    ReleaseHeld();
}

bool CAutoSave::Recover(const Copy& copy)
{
    // Read once aside, so a damaged copy can never replace the meeting that is open.
    CMeeting check;
    if (!CMeetingFile::Read(copy.meeting, check).Ok())
    {
        m_user.ShowMessage("The automatically saved changes could not be read. They are kept in " +
                               copy.meeting + ".",
                           APP_TITLE, MessageIcon::Warning, IUserInteraction::Buttons::Ok);
        return false;
    }
    // The changes belong to their file, opened in its place; without one, or when the file has been written
    // since, they become an untitled meeting and the file stays as it is.
    if (!copy.source.empty() && Exists(copy.source) && !copy.sourceChangedSince)
    {
        if (m_doc.GetPathName() != copy.source && !m_doc.OpenMeetingFile(copy.source))
            return false;
    }
    else if (!m_doc.GetPathName().empty())
    {
        m_doc.NewMeeting(NewMeetingAnswers{});
    }
    // Nothing holds an item of the meeting now: it has just been opened or made, and nothing is selected.
    if (!CMeetingFile::Read(copy.meeting, *m_doc.GetMeeting()).Ok())
        return false;
    m_doc.DiscussionsWaiting();
    m_doc.SetModifiedFlag();
    m_doc.UpdateAllViews(HINT_RELOAD);
    return true;
}

void CAutoSave::ReleaseHeld()
{
    for (auto held = m_held.begin(); held != m_held.end();)
    {
        if (std::find(m_adopted.begin(), m_adopted.end(), held->first) != m_adopted.end())
        {
            ++held;
            continue;
        }
        ReleaseLock(LockOf(held->first), held->second);
        held = m_held.erase(held);
    }
}

void CAutoSave::DropAdopted()
{
    const std::vector<std::string> adopted = m_adopted;
    for (const std::string& meeting : adopted)
        Drop(Copy{meeting, {}, {}});
}
} // namespace quorvane
