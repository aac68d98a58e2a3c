/*
 * Keeps the files and locks behind automatic saves, using flock to tell saves of running copies
 * from those left behind. OwnName comes first: it sets m_own and m_ownLock together, and
 * RecordSource does nothing until it has. Abandoned scans the folder and puts each save it can
 * lock into m_held, keyed by path. From there a save leaves through Drop, which deletes it, or
 * ReleaseHeld, which only unlocks it, while Adopt marks it to stay.
 */
#include "ui/frame/CAutoSaveFiles.h"

#include "document/CVexdalDoc.h"
#include "document/ITempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Both suffixes follow the whole file name, as in x.met.source and x.met.lock, so neither file
// matches the *.met patterns that Abandoned searches for.
constexpr const char* RECORD_SUFFIX = ".source";
constexpr const char* LOCK_SUFFIX = ".lock";
constexpr const char* EXTENSION = ".met";
// Kept aside by earlier versions of the program.
constexpr const char* KEPT_PREFIX = "Unsaved-";

// A file that can't be opened reads as empty, so a save without a record counts as an untitled
// meeting and is offered rather than deleted.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether fd, locked, is still the file at path: whoever held it may have removed it meanwhile.
bool StillNamed(int fd, const QString& path)
{
    // Device and inode together identify a file, so a new file made under the same name does not
    // pass for the one held.
    struct stat held = {};
    struct stat named = {};
    return fstat(fd, &held) == 0 && lstat(QFile::encodeName(path).constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Locks the lock file at path, making it when it is missing; -1 when a running copy holds it.
int TakeLock(const QString& path)
{
    // The holder may unlink the file between open and flock here, which leaves a lock on a file
    // without a name. Another round opens or makes the file now at the path.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        // O_CLOEXEC matters because a flock lock lives as long as any descriptor of that open
        // file: a program started from here would otherwise keep it held.
        const int fd = open(QFile::encodeName(path).constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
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
void ReleaseLock(const QString& path, int fd)
{
    unlink(QFile::encodeName(path).constData());
    close(fd);
}
} // namespace

CAutoSaveFiles::CAutoSaveFiles(quorvane::ITempFolder& folder) : m_folder(folder) {}

CAutoSaveFiles::~CAutoSaveFiles()
{
    // Adopted saves are in m_held too, so this loop covers them.
    for (const auto& [meeting, fd] : m_held)
        ReleaseLock(LockOf(meeting), fd);
    if (m_ownLock >= 0)
        ReleaseLock(LockOf(m_own), m_ownLock);
}

QString CAutoSaveFiles::Folder() const
{
    // No folder means no automatic save to record or recover.
    const quorvane::ResultOf<std::string> folder = m_folder.Path();
    return folder ? QString::fromStdString(folder.Value()) : QString();
}

QString CAutoSaveFiles::RecordOf(const QString& meeting)
{
    return meeting + QString::fromLatin1(RECORD_SUFFIX);
}

QString CAutoSaveFiles::LockOf(const QString& meeting)
{
    return meeting + QString::fromLatin1(LOCK_SUFFIX);
}

std::string CAutoSaveFiles::OwnName()
{
    const QString folder = Folder();
    if (m_ownLock < 0 && !folder.isEmpty())
    {
        // A name no other copy has, nor an automatic save left behind.
        const QString base = QString::fromLatin1(CVexdalDoc::AUTO_SAVE_NAME).chopped(4);
        for (int attempt = 0; attempt < 10 && m_ownLock < 0; ++attempt)
        {
            QByteArray lock = QFile::encodeName(QDir(folder).filePath(base + QStringLiteral("-XXXXXX") +
                                                                      QString::fromLatin1(EXTENSION) +
                                                                      QString::fromLatin1(LOCK_SUFFIX)));
            // mkostemps wants the X's directly before the suffix and needs its length: ".met.lock"
            // gives 4 + 5 = 9.
            const int suffix = static_cast<int>(qstrlen(EXTENSION) + qstrlen(LOCK_SUFFIX));
            // Creates the file exclusively and writes the chosen letters into lock itself, which
            // is why the name is read back from it below.
            const int fd = mkostemps(lock.data(), suffix, O_CLOEXEC);
            if (fd < 0)
                break;
            const QString lockPath = QFile::decodeName(lock);
            const QString meeting = lockPath.chopped(static_cast<int>(qstrlen(LOCK_SUFFIX)));
            // A save can outlive its lock file, since the destructor removes only the lock; a new
            // lock name that matches such a save is given up and another tried.
            if (flock(fd, LOCK_EX | LOCK_NB) == 0 && !QFileInfo::exists(meeting))
            {
                m_own = meeting;
                m_ownLock = fd;
            }
            else
            {
                ReleaseLock(lockPath, fd);
            }
        }
    }
    // Without a lock (no private folder) the automatic save has nowhere to go and says so itself.
    return m_own.isEmpty() ? CVexdalDoc::AUTO_SAVE_NAME : QFileInfo(m_own).fileName().toStdString();
}

void CAutoSaveFiles::RecordSource(const std::string& meetingPath)
{
    if (m_own.isEmpty())
        return;
    // QSaveFile replaces the record only on commit, so a failed write leaves the previous one
    // whole, and the adopted saves stay.
    QSaveFile record(RecordOf(m_own));
    if (record.open(QIODevice::WriteOnly))
    {
        record.write(QByteArray::fromStdString(meetingPath));
        if (record.commit())
            DropAdopted();
    }
}

void CAutoSaveFiles::Remove()
{
    if (!m_own.isEmpty())
    {
        // The name and its lock are kept, so the next automatic save reuses them.
        QFile::remove(m_own);
        QFile::remove(RecordOf(m_own));
    }
    DropAdopted();
}

bool CAutoSaveFiles::HoldsUnsavedChanges(const Copy& copy)
{
    if (copy.source.isEmpty())
        return true; // an untitled meeting was never saved anywhere
    const QFileInfo source(copy.source);
    if (!source.exists())
        return true;
    // The contents are read only when the save is the newer one. A save from 10:05 beside a file
    // from 10:10 is out of date without comparing.
    return copy.saved > source.lastModified() && Contents(copy.meeting) != Contents(copy.source);
}

std::vector<CAutoSaveFiles::Copy> CAutoSaveFiles::Abandoned()
{
    const QString folder = Folder();
    if (folder.isEmpty())
        return {};
    const QString base = QString::fromLatin1(CVexdalDoc::AUTO_SAVE_NAME).chopped(4);
    const QString extension = QString::fromLatin1(EXTENSION);
    const QFileInfoList found =
        QDir(folder).entryInfoList({base + QLatin1Char('*') + extension,
                                    QString::fromLatin1(KEPT_PREFIX) + QLatin1Char('*') + extension},
                                   QDir::Files | QDir::Hidden);
    std::vector<Copy> copies;
    for (const QFileInfo& info : found)
    {
        const QString meeting = info.filePath();
        // Saves already held are skipped, so a repeated call returns only newly found ones.
        if (meeting == m_own || m_held.count(meeting) != 0)
            continue;
        const int lock = TakeLock(LockOf(meeting));
        if (lock < 0)
            continue; // its copy is still running
        // The time is read afresh under the lock, not taken from the listing, which may be older.
        Copy copy{meeting, QString::fromUtf8(Contents(RecordOf(meeting))), QFileInfo(meeting).lastModified()};
        if (!QFileInfo::exists(meeting))
        {
            ReleaseLock(LockOf(meeting), lock); // its copy ended normally meanwhile
            continue;
        }
        // This has to come before Drop below, which finds the lock to release in m_held.
        m_held.emplace(meeting, lock);
        if (HoldsUnsavedChanges(copy))
            copies.push_back(std::move(copy));
        else
            Drop(copy);
    }
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) { return a.saved > b.saved; });
    return copies;
}

void CAutoSaveFiles::Drop(const Copy& copy)
{
    // The files go while the lock is still held, so no other copy can pick up a half-deleted save.
    QFile::remove(copy.meeting);
    QFile::remove(RecordOf(copy.meeting));
    const auto held = m_held.find(copy.meeting);
    if (held != m_held.end())
    {
        ReleaseLock(LockOf(copy.meeting), held->second);
        m_held.erase(held);
    }
    m_adopted.erase(std::remove(m_adopted.begin(), m_adopted.end(), copy.meeting), m_adopted.end());
}

void CAutoSaveFiles::Adopt(const Copy& copy)
{
    // A save already dropped or released is ignored, which keeps m_adopted within m_held.
    if (m_held.count(copy.meeting) != 0)
        m_adopted.push_back(copy.meeting);
}

void CAutoSaveFiles::ReleaseHeld()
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

void CAutoSaveFiles::DropAdopted()
{
    // Works on a copy of the list because Drop erases from m_adopted. Drop uses only the path, so
    // the other fields can stay empty.
    const std::vector<QString> adopted = m_adopted;
    for (const QString& meeting : adopted)
        Drop(Copy{meeting, {}, {}});
}
