#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace quorvane
{
class CVexdalDoc;

class ITempFolder;
class IUserInteraction;

// The automatic saves in the program's private folder. Every running copy of the program saves into a
// file of its own, with beside it the record of the meeting file it was made from (empty for an untitled
// meeting) and a lock file that the copy keeps locked while it runs; the system lets go of the lock when
// the copy ends, however it ends. An automatic save whose lock nobody holds was left by a copy that did
// not end normally: a later start holds its lock while it offers it, so no other copy offers it too, and
// keeps it until the user recovers or discards it. The window only says when: at its timer, and when the
// meeting holds no changes its file lacks.
class CAutoSave
{
public:
    using Time = std::chrono::sys_time<std::chrono::milliseconds>;
    struct Copy
    {
        std::string meeting; // the saved meeting
        std::string source;  // the file it belongs to; empty when the meeting had none
        Time saved;
        // The file was written after these changes were saved (another program or copy): recovering
        // them in its place would hide what was written there.
        bool sourceChangedSince = false;
    };
    enum class Choice
    {
        Recover,
        Discard,
        Later
    };
    // What the user chooses for the changes of copy.
    using Ask = std::function<Choice(const Copy& copy)>;

    CAutoSave(CVexdalDoc& doc, IUserInteraction& user, ITempFolder& folder);
    // Lets go of the locks; an automatic save still there stays for a later start, as after a crash.
    ~CAutoSave();
    CAutoSave(const CAutoSave&) = delete;
    CAutoSave& operator=(const CAutoSave&) = delete;

    // Writes the meeting into this copy's own automatic save, with the record of its file.
    void Save();
    // The meeting holds no changes its file lacks: this copy's automatic save goes, and so do recovered
    // changes kept for it.
    void Remove();
    // At start-up, for each automatic save that holds changes its meeting file lacks, ask chooses: Recover
    // loads it in place of the file (as an untitled meeting when the file changed since), marked changed,
    // and keeps it until the next save; Discard deletes it; Later keeps it for the next start.
    void OfferRecovery(const Ask& ask);

private:
    // The file name of this copy's automatic save in the private folder, taken with its lock on first use
    // (nothing is made there before the first automatic save).
    std::string OwnName();
    void RecordSource(const std::string& meetingPath);
    std::string Folder() const;
    // The automatic saves of copies no longer running that hold changes their file lacks, newest first,
    // each held by this copy until it is dropped, adopted or released. Those whose file has since caught
    // up are deleted.
    std::vector<Copy> Abandoned();
    // Deletes the copy with its record.
    void Drop(const Copy& copy);
    // False when the copy cannot be read; it is kept then.
    bool Recover(const Copy& copy);
    // Lets go of every copy held and not adopted, for a later start to offer.
    void ReleaseHeld();
    void DropAdopted();

    CVexdalDoc& m_doc;
    IUserInteraction& m_user;
    ITempFolder& m_folder;
    std::string m_own;                 // this copy's automatic save; empty until it has a lock
    int m_ownLock = -1;                // the locked descriptor of its lock file
    std::map<std::string, int> m_held; // copies of others, by their path, with their locked lock file
    std::vector<std::string> m_adopted;
};
} // namespace quorvane
