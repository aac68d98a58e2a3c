#pragma once

#include "document/CItemClipboard.h"
#include "document/CMeetingLock.h"
#include "document/CMinutesExport.h"
#include "document/CRecentFileList.h"
#include "document/CUserPreferences.h"
#include "document/FileStamp.h"
#include "document/ICommandTarget.h"
#include "document/ItemEditCode.h"
#include "document/MinutesFormat.h"
#include "document/NewMeetingAnswers.h"
#include "document/SlipKind.h"
#include "model/Result.h"
#include "platform/CAtomicFileWriter.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvane
{
class CMeeting;
class CMinutesItem;
class IFileWatch;
class IMainFrame;
class IMinutesView;
class IOutlineBuilder;
class ISettingsStore;
class ITempFolder;
class IUserInteraction;

// The program's one document: owns the meeting and the held paste copy, knows the current item, keeps the
// pick lists and the export font, and carries out the file, editing and new-meeting commands. It speaks
// to the views through hints, to the main window through IMainFrame and to the user through
// IUserInteraction; it is created once and reused for every meeting. The file dialogs and names, the held
// copy, the lists and font in the settings, and the export are the work of the classes it uses.
class CVexdalDoc : public ICommandTarget
{
public:
    static constexpr const char* UNTITLED = "Untitled";
    static constexpr const char* AUTO_SAVE_NAME = "VexdalAutoSave.met";

    // Reads the pick lists, the export font and the recent files from the settings; there is no meeting
    // until StartNewDocument or OpenMeetingFile.
    CVexdalDoc(ISettingsStore& settings, IUserInteraction& user, ITempFolder& tempFolder);
    ~CVexdalDoc() override;
    CVexdalDoc(const CVexdalDoc&) = delete;
    CVexdalDoc& operator=(const CVexdalDoc&) = delete;

    // The main window (may be none, as in the command-line tool) and the views that receive the hints.
    void SetFrame(IMainFrame* frame) { m_frame = frame; }
    void AddView(IMinutesView* view);
    void RemoveView(IMinutesView* view);
    void UpdateAllViews(int hint, CMinutesItem* item = nullptr);
    // What tells the document that its file changed on the disk (none in the command-line tool).
    void SetFileWatch(IFileWatch* watch) { m_fileWatch = watch; }

    // ICommandTarget: the file, add, customize and export font commands and the recent files.
    std::optional<CommandState> QueryCommand(CommandId id) const override;
    bool ExecuteCommand(CommandId id) override;

    // File commands.
    void StartNewDocument(); // first run: ReopenLastFile; later: the New command
    void ReopenLastFile();
    void OnFileNew();
    void NewMeeting(const NewMeetingAnswers& answers); // the New command after its dialog
    void RollOver(const std::string& path, bool overrideDetails);
    void OnFileOpen();
    // The save prompt, then the file is read; true when it was. A failure has been shown to the user.
    bool OpenMeetingFile(const std::string& path);
    bool OnFileSave();
    bool OnFileSaveAs();
    bool SaveMeetingFile(const std::string& path);
    // Writes the meeting into the automatic save in the private folder; false when it could not.
    bool AutoSave();
    // The automatic save's file name in the private folder: one of its own for every running copy.
    void SetAutoSaveName(std::string name) { m_autoSaveName = std::move(name); }
    const std::string& GetAutoSaveName() const { return m_autoSaveName; }
    void OnExportRtf();
    // Export to PDF: the minutes as printing lays them out, written to a file the user names.
    void OnExportPdf();
    // Export to ODT, HTML or Markdown: the exported minutes converted by the main window.
    void OnExportMinutes(MinutesFormat format);
    // Print and Print Preview: the minutes with page markers, handed to the main window.
    void OnFilePrint(bool preview);
    void OnCustomize();
    void OnExportFont();
    // Asks to save changes before the window closes; false keeps it open.
    bool CanClose();

    // Editing.
    void SelectItem(CMinutesItem* item, bool activate);
    void OnAddAgendaItem();
    void OnAddSubItem();
    void OnAddActionItem();
    void EditItem(ItemEditCode code, CMinutesItem* item, bool reselect, bool nest);
    // A node dragged onto another: the cut of dragged and the paste at target, carried out only when the
    // target takes the item, so a refused drop leaves every item where it was.
    void DropItem(CMinutesItem* dragged, CMinutesItem* target, bool nest);
    void NotifyItemChanged(CMinutesItem* item);
    void FillOverview(IOutlineBuilder& outline) const;
    // The meeting was just read from a file (opened, reopened, a template or recovered changes): has the
    // window read its waiting discussions ahead.
    void DiscussionsWaiting();
    // Reads about bytes more of the discussions that still wait in the meeting's file; false once none
    // wait. Tells the user once when the file was changed in place before all of them were read.
    bool ReadDiscussionsAhead(std::size_t bytes);
    // The meeting's file may have changed on the disk: when another program changed it, the user is told
    // once and chooses to reload it or to keep the version open here. False when the window is busy with a
    // command or dialog, so it is asked again later.
    bool OnFileChangedOnDisk();

    // State the views read.
    CMeeting* GetMeeting() const { return m_meeting.get(); }
    CMinutesItem* GetCurrentItem() const { return m_currentItem; }
    bool HasHeldItem() const { return m_clipboard.GetHeldItem() != nullptr; }
    const CMinutesItem* GetHeldItem() const { return m_clipboard.GetHeldItem(); }
    const PickLists& GetPickLists() const { return m_preferences.GetPickLists(); }
    const ExportFont& GetExportFont() const { return m_preferences.GetExportFont(); }
    const std::string& GetPathName() const { return m_pathName; }
    const std::string& GetTitle() const { return m_title; }
    bool IsModified() const { return m_modified; }
    // Opened read-only, as another window had it open: Save asks for another name.
    bool IsReadOnly() const { return m_readOnly; }
    void SetModifiedFlag(bool modified = true);
    const CRecentFileList& GetRecentFiles() const { return m_recentFiles; }

    // Wraps every file the document writes (tests make writes fail part-way).
    void SetStreamWrapper(CAtomicFileWriter::StreamWrapper wrap) { m_streamWrapper = std::move(wrap); }

private:
    bool SaveModified();
    // Every slip's edits committed, the minutes with page markers; nothing when the export failed, which
    // the user has been told.
    std::optional<std::string> MinutesForPrinting();
    // Nothing when the user cancelled at the save prompt; else how reading the file went.
    std::optional<Result> OpenFile(const std::string& path);
    // Reads the file and, unless it could not be opened or is no meeting file, puts what was read in
    // place of the meeting. A failure is shown while the old meeting is still whole.
    Result ReadMeetingFile(const std::string& path);
    // Reads a meeting file through a private copy, so nothing left to read later can be changed by
    // another program; stamp, when given, receives the file as it was read.
    Result ReadFile(const std::string& path, CMeeting& meeting, std::optional<FileStamp>* stamp = nullptr);
    // The document's file is now as stamp says (nothing: it has none): changes of it on the disk are
    // watched from here on.
    void FollowFile(std::optional<FileStamp> stamp);
    // Saving to the full path replaces the document's file: when another program changed it since it was
    // read or saved here, the user says whether to replace it all the same.
    bool ConfirmSaveOverChangedFile(const std::string& fullPath);
    // When another copy of the program has the file open, the user says how to open it: read-only (true),
    // anyway (false) or not at all (nothing). False when nobody else has it open.
    std::optional<bool> AskIfOpenElsewhere(const std::string& path);
    // The document is now the file at path, read or saved as stamp says: named after it, watched, and
    // locked unless read-only.
    void TakeFile(const std::string& path, bool readOnly, std::optional<FileStamp> stamp);
    // The title as the window shows it.
    std::string Caption() const { return m_readOnly ? m_title + " (read-only)" : m_title; }
    void ReplaceMeeting(std::unique_ptr<CMeeting> meeting);
    bool ApplyTemplate(const std::string& path);
    void SetPathName(const std::string& path, bool addToRecent);
    void SetUntitled();
    void ShowSlip(SlipKind kind, bool activate);
    // The add commands: the new item (made by add) becomes current, shown in a slip of the kind.
    void AddItem(SlipKind kind, const std::function<CMinutesItem*(CMeeting& meeting)>& add);
    void CutItem(CMinutesItem* item, bool reselect);
    void PasteItem(CMinutesItem* target, bool nest);
    void MoveItem(CMinutesItem* item, bool up);

    ISettingsStore& m_settings;
    CMinutesExport m_export;
    IUserInteraction& m_user;
    ITempFolder& m_tempFolder;
    IMainFrame* m_frame = nullptr;
    IFileWatch* m_fileWatch = nullptr;
    std::vector<IMinutesView*> m_views;
    CAtomicFileWriter::StreamWrapper m_streamWrapper;

    bool m_selectLock = false;
    std::unique_ptr<CMeeting> m_meeting;
    CItemClipboard m_clipboard;            // the held paste copy
    CMinutesItem* m_currentItem = nullptr; // not owning
    CUserPreferences m_preferences;        // the five pick lists and the export font

    std::string m_pathName;
    std::string m_title = UNTITLED;
    bool m_modified = false;
    bool m_readOnly = false;
    CMeetingLock m_lock;                  // beside the file, while it is open here and not read-only
    std::optional<FileStamp> m_fileStamp; // the file as it was last read or saved here
    bool m_toldChangedOnDisk = false;     // since then
    bool m_toldNoTempFolder = false;      // the automatic save has said once that it has nowhere to go
    std::string m_autoSaveName = AUTO_SAVE_NAME;
    CRecentFileList m_recentFiles;
};
} // namespace quorvane
