#pragma once

#include <QDateTime>
#include <QString>

#include <map>
#include <string>
#include <vector>

namespace quorvane
{
class ITempFolder;
} // namespace quorvane

// The automatic saves in the program's private folder. Every running copy of the program saves into a
// file of its own, with beside it the record of the meeting file it was made from (empty for an untitled
// meeting) and a lock file that the copy keeps locked while it runs; the system lets go of the lock when
// the copy ends, however it ends. An automatic save whose lock nobody holds was left by a copy that did
// not end normally: a later start holds its lock while it offers it, so no other copy offers it too, and
// keeps it until the user recovers or discards it.
class CAutoSaveFiles
{
public:
    struct Copy
    {
        QString meeting; // the saved meeting
        QString source;  // the file it belongs to; empty when the meeting had none
        QDateTime saved;
    };

    explicit CAutoSaveFiles(quorvane::ITempFolder& folder);
    // Lets go of the locks; an automatic save still there stays for a later start, as after a crash.
    ~CAutoSaveFiles();
    CAutoSaveFiles(const CAutoSaveFiles&) = delete;
    CAutoSaveFiles& operator=(const CAutoSaveFiles&) = delete;

    // The file name of this copy's automatic save in the private folder, taken with its lock on first use
    // (nothing is made there before the first automatic save).
    std::string OwnName();
    // After each automatic save of this copy: which file the saved meeting belongs to. Recovered changes
    // kept until now are in this save too, so they go.
    void RecordSource(const std::string& meetingPath);
    // The meeting holds no changes its file lacks: this copy's automatic save goes, and so do recovered
    // changes kept for it.
    void Remove();

    // The automatic saves of copies no longer running that hold changes their file lacks, newest first,
    // each held by this copy until it is dropped, adopted or released. Those whose file has since caught
    // up are deleted.
    std::vector<Copy> Abandoned();
    // Deletes the copy with its record.
    void Drop(const Copy& copy);
    // The copy's changes were recovered: it is kept until this copy's own automatic save holds them, or
    // until the meeting is saved or its changes are given up.
    void Adopt(const Copy& copy);
    // Lets go of every copy held and not adopted, for a later start to offer.
    void ReleaseHeld();

private:
    QString Folder() const;
    static QString RecordOf(const QString& meeting);
    static QString LockOf(const QString& meeting);
    static bool HoldsUnsavedChanges(const Copy& copy);
    void DropAdopted();

    quorvane::ITempFolder& m_folder;
    QString m_own;                 // this copy's automatic save; empty until it has a lock
    int m_ownLock = -1;            // the locked descriptor of its lock file
    std::map<QString, int> m_held; // copies of others, by their path, with their locked lock file
    std::vector<QString> m_adopted;
};
