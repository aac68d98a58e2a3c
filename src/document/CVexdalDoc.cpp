/*
 * Holds the open meeting and carries out the commands on it: new, open, save, export, print and
 * editing of the item tree. Registered views are driven by hints: a commit hint goes out before
 * the meeting is saved, exported or edited, a reload hint once the tree or the selection has
 * changed. Path, lock, file stamp and watch belong together; TakeFile sets them after a successful
 * read or save and SetUntitled clears them. m_currentItem points into m_meeting without owning
 * anything, so it has to change whenever the item it names goes.
 */
#include "document/CVexdalDoc.h"

#include "document/AppTitle.h"
#include "document/CFileDialogs.h"
#include "document/CMeetingFile.h"
#include "document/CMeetingLock.h"
#include "document/CRollOver.h"
#include "document/CWaitCursor.h"
#include "document/IMainFrame.h"
#include "document/IMinutesView.h"
#include "document/IUserInteraction.h"
#include "document/SettingNames.h"
#include "model/CActionItem.h"
#include "model/CAgendaItem.h"
#include "model/CMeeting.h"
#include "model/Clock.h"
#include "platform/IFileWatch.h"
#include "platform/ISettingsStore.h"
#include "platform/ITempFolder.h"

#include <algorithm>
#include <filesystem>
#include <functional>

namespace quorvane
{
namespace
{
// Null and the meeting itself both give the meeting slip, so callers need no check for an empty
// selection.
SlipKind KindOf(const CMinutesItem* item)
{
    if (item != nullptr && item->IsAgendaItem())
        return SlipKind::Agenda;
    if (item != nullptr && item->IsActionItem())
        return SlipKind::Action;
    return SlipKind::Meeting;
}

// Works on the text of the path, so the file need not exist and symbolic links are not resolved:
// "notes/../a.txt" in /home/x gives "/home/x/a.txt". When the current folder cannot be found out,
// the path is returned as given.
std::string FullPath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error).lexically_normal();
    return error ? path : full.string();
}

// Whether item is root or lies below it.
bool IsWithin(const CMinutesItem* item, const CMinutesItem* root)
{
    for (; item != nullptr; item = item->GetParent())
    {
        if (item == root)
            return true;
    }
    return false;
}
} // namespace

CVexdalDoc::CVexdalDoc(ISettingsStore& settings, IUserInteraction& user, ITempFolder& tempFolder)
    : m_settings(settings), m_export(settings), m_user(user), m_tempFolder(tempFolder),
      m_preferences(settings), m_recentFiles(settings)
{
}

CVexdalDoc::~CVexdalDoc() = default;

void CVexdalDoc::AddView(IMinutesView* view)
{
    // A view is listed once however often it is added, so a hint reaches it once and a single
    // RemoveView detaches it. The list does not own the views.
    if (view != nullptr && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CVexdalDoc::RemoveView(IMinutesView* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CVexdalDoc::UpdateAllViews(int hint, CMinutesItem* item)
{
    // A view may detach itself while it handles the hint.
    const std::vector<IMinutesView*> views = m_views;
    for (IMinutesView* view : views)
        view->OnUpdate(hint, item);
}

std::optional<CommandState> CVexdalDoc::QueryCommand(CommandId id) const
{
    // Relies on the recent-file command numbers following one another from RecentFile1. The third
    // of them gives 2 and is enabled when the list holds at least three paths.
    const int recent = static_cast<int>(id) - static_cast<int>(CommandId::RecentFile1);
    if (recent >= 0 && recent < Settings::RECENT_FILE_COUNT)
        return CommandState{static_cast<std::size_t>(recent) < m_recentFiles.Entries().size()};
    switch (id)
    {
    case CommandId::FileNew:
    case CommandId::FileOpen:
    case CommandId::Customize:
    case CommandId::ExportFont:
    case CommandId::AppExit:
        return CommandState{};
    case CommandId::FileSave:
    case CommandId::FileSaveAs:
    case CommandId::FilePrint:
    case CommandId::FilePrintPreview:
    case CommandId::ExportRtf:
    case CommandId::ExportPdf:
    case CommandId::ExportOdt:
    case CommandId::ExportHtml:
    case CommandId::ExportMarkdown:
    case CommandId::AddAgenda:
    case CommandId::AddSubItem:
    case CommandId::AddAction:
        return CommandState{m_meeting != nullptr};
    default:
        // No value means the command is not handled here, unlike a disabled state; ExecuteCommand
        // returns false for the one and true for the other.
        return std::nullopt;
    }
}

bool CVexdalDoc::ExecuteCommand(CommandId id)
{
    const std::optional<CommandState> state = QueryCommand(id);
    if (!state)
        return false;
    if (!state->enabled)
        return true;
    const int recent = static_cast<int>(id) - static_cast<int>(CommandId::RecentFile1);
    if (recent >= 0 && recent < Settings::RECENT_FILE_COUNT)
    {
        const std::size_t index = static_cast<std::size_t>(recent);
        // A copy on purpose: opening the file puts its path first in the list, and a reference
        // into the list would name another entry after that.
        const std::string path = m_recentFiles.Entries()[index];
        const std::optional<Result> read = OpenFile(path);
        if (read && !*read && read->GetFailure().kind == FailureKind::CannotOpen)
            m_recentFiles.Remove(index); // the file is gone: offer it no more
        return true;
    }
    switch (id)
    {
    case CommandId::FileNew:
        StartNewDocument();
        break;
    case CommandId::FileOpen:
        OnFileOpen();
        break;
    case CommandId::FileSave:
        OnFileSave();
        break;
    case CommandId::FileSaveAs:
        OnFileSaveAs();
        break;
    case CommandId::ExportRtf:
        OnExportRtf();
        break;
    case CommandId::ExportPdf:
        OnExportPdf();
        break;
    case CommandId::ExportOdt:
        OnExportMinutes(MinutesFormat::Odt);
        break;
    case CommandId::ExportHtml:
        OnExportMinutes(MinutesFormat::Html);
        break;
    case CommandId::ExportMarkdown:
        OnExportMinutes(MinutesFormat::Markdown);
        break;
    case CommandId::FilePrint:
    case CommandId::FilePrintPreview:
        OnFilePrint(id == CommandId::FilePrintPreview);
        break;
    case CommandId::Customize:
        OnCustomize();
        break;
    case CommandId::ExportFont:
        OnExportFont();
        break;
    case CommandId::AddAgenda:
        OnAddAgendaItem();
        break;
    case CommandId::AddSubItem:
        OnAddSubItem();
        break;
    case CommandId::AddAction:
        OnAddActionItem();
        break;
    case CommandId::AppExit:
        if (m_frame != nullptr)
            m_frame->RequestClose();
        break;
    default:
        break;
    }
    return true;
}

// ---- New meeting, open, reopen -------------------------------------------------------------------------

void CVexdalDoc::StartNewDocument()
{
    // Without a meeting this is the program's start, which brings back the last file without
    // asking; later calls go through the New Meeting questions.
    if (m_meeting == nullptr)
        ReopenLastFile();
    else
        OnFileNew();
}

void CVexdalDoc::ReopenLastFile()
{
    m_meeting = std::make_unique<CMeeting>();
    m_currentItem = nullptr;
    SetUntitled();
    SetModifiedFlag(false);

    // A flag still at 1 means that an earlier run ended between setting it below and clearing it
    // at the end.
    if (m_settings.Read(Settings::LAST_FILE_LOAD_FLAG) == 1)
    {
        // The previous start never got past reading the last file: do not try it again.
        m_settings.Write(Settings::LAST_FILE_TO_REOPEN, Settings::NO_LAST_FILE);
    }
    else
    {
        // Must be stored before the reading begins: if the file brings the program down, the 1
        // stays in the settings and the next start skips the file.
        m_settings.Write(Settings::LAST_FILE_LOAD_FLAG, 1);
        const std::string path = m_settings.Read(Settings::LAST_FILE_TO_REOPEN);
        // A last file marked as untitled is read for its contents alone: nobody is asked about a
        // lock, and the meeting keeps no path, takes no lock and stays out of the recent files.
        const bool named = m_settings.Read(Settings::LAST_FILE_IS_UNTITLED) != 1;
        // Another copy of the program may have the last meeting open by now.
        const std::optional<bool> readOnly = named ? AskIfOpenElsewhere(path) : std::optional(false);
        if (readOnly)
        {
            // No view is attached yet, so the meeting can be read in place.
            std::optional<FileStamp> stamp;
            const Result read = ReadFile(path, *m_meeting, &stamp);
            // A last file that cannot be opened is passed over silently and stays remembered;
            // other failures are shown and the file is forgotten, so the next start does not run
            // into them again.
            if (!read && read.GetFailure().kind != FailureKind::CannotOpen)
            {
                m_user.ShowFailure(read.GetFailure());
                m_settings.Write(Settings::LAST_FILE_TO_REOPEN, Settings::NO_LAST_FILE);
            }
            if (read && named)
                TakeFile(path, *readOnly, stamp);
            DiscussionsWaiting();
        }
    }
    // Also reached after the skip above, so the start after that one tries a remembered file
    // again.
    m_settings.Write(Settings::LAST_FILE_LOAD_FLAG, 0);
}

void CVexdalDoc::OnFileNew()
{
    // Pending input has to reach the items first, since it may set the modified flag that
    // SaveModified decides by.
    UpdateAllViews(HINT_COMMIT);
    if (!SaveModified())
        return;
    const std::optional<NewMeetingAnswers> answers =
        m_user.AskNewMeeting(NewMeetingAnswers::Initial(m_settings));
    if (answers)
        NewMeeting(*answers);
}

void CVexdalDoc::NewMeeting(const NewMeetingAnswers& answers)
{
    SetUntitled();
    SetModifiedFlag(false);
    // The meeting slip comes up while the old items still exist, so a slip showing one of them is
    // gone before they are.
    ShowSlip(SlipKind::Meeting, true);
    m_meeting = std::make_unique<CMeeting>();
    m_currentItem = nullptr;
    UpdateAllViews(HINT_RELOAD);

    CWaitCursor wait(m_user);
    bool templateLoaded = false;
    if (answers.useTemplate && !answers.templatePath.empty())
        templateLoaded = ApplyTemplate(answers.templatePath);
    // The earlier meeting's title, place, times and attendees are taken when the user asked for it
    // or when no template supplied them. With a template that failed to load, they come from the
    // earlier meeting even if the user had not chosen to override.
    if (answers.useRollOver && !answers.rollOverPath.empty())
        RollOver(answers.rollOverPath, answers.overrideTemplate || !templateLoaded);
    UpdateAllViews(HINT_RELOAD);
}

bool CVexdalDoc::ApplyTemplate(const std::string& path)
{
    // Read in place: the views show the new meeting but none of its items, for it has none yet.
    const Result read = ReadFile(path, *m_meeting);
    if (!read)
    {
        m_user.ShowFailure(read.GetFailure());
        return false;
    }
    DiscussionsWaiting();
    // Today, at the template's start time.
    const DateTime today = Clock::Now();
    // Only the date is replaced: a template starting on 4 May at 09:30, used on 12 June, gives 12
    // June 09:30.
    DateTime start = m_meeting->GetStart();
    start.year = today.year;
    start.month = today.month;
    start.day = today.day;
    m_meeting->SetStart(start);
    return true;
}

void CVexdalDoc::RollOver(const std::string& path, bool overrideDetails)
{
    // A local meeting is enough, because the roll-over puts copies of its items into the new
    // meeting.
    CMeeting earlier;
    const Result read = ReadFile(path, earlier);
    if (!read)
    {
        m_user.ShowFailure(read.GetFailure());
        m_meeting->SetCurrentAgenda(nullptr);
        return;
    }
    CRollOver::Apply(*m_meeting, earlier, overrideDetails);
}

void CVexdalDoc::OnFileOpen()
{
    UpdateAllViews(HINT_COMMIT);
    UpdateAllViews(HINT_RELOAD, m_currentItem);
    if (!SaveModified())
        return;
    const std::optional<std::string> path =
        m_user.AskFileName(CFileDialogs::Open(m_settings.Read(Settings::LAST_FILE_NAME)));
    if (path)
        static_cast<void>(ReadMeetingFile(*path)); // the user has been told of a failure
}

bool CVexdalDoc::OpenMeetingFile(const std::string& path)
{
    const std::optional<Result> read = OpenFile(path);
    return read && read->Ok();
}

// No value means the user backed out at the save question and nothing was read; otherwise the
// result tells how the reading went. Without a meeting, at start-up, there is nothing to commit or
// save.
std::optional<Result> CVexdalDoc::OpenFile(const std::string& path)
{
    if (m_meeting != nullptr)
    {
        UpdateAllViews(HINT_COMMIT);
        if (!SaveModified())
            return std::nullopt;
    }
    return ReadMeetingFile(path);
}

// What remains depends on the outcome. A cancelled lock question or a file that cannot be opened
// leaves the current meeting, its name and its lock alone. A foreign file leaves the items but
// makes the meeting untitled. Any other failure puts what was read in its place, untitled, and a
// success does so under the file's name. Failures of the read are shown here, so callers need not
// show them again.
Result CVexdalDoc::ReadMeetingFile(const std::string& path)
{
    const bool startUp = m_meeting == nullptr;
    if (startUp)
        m_meeting = std::make_unique<CMeeting>();
    // Another copy of the program has it open: the user decides first.
    const std::optional<bool> readOnly = AskIfOpenElsewhere(path);
    if (!readOnly)
        return Result::Fail(FailureKind::Refused, "Opening " + path + " was cancelled.", APP_TITLE);

    // Read into a meeting of its own: the views keep pointing into the old one, which must stay whole
    // while anything can still run (a message box runs the frame's timer and the views).
    auto read = std::make_unique<CMeeting>();
    Result outcome;
    std::optional<FileStamp> stamp;
    {
        CWaitCursor wait(m_user);
        outcome = ReadFile(path, *read, &stamp);
    }
    const auto failedAs = [&outcome](FailureKind kind)
    { return !outcome && outcome.GetFailure().kind == kind; };
    if (!outcome)
        m_user.ShowFailure(outcome.GetFailure());
    if (failedAs(FailureKind::CannotOpen))
    {
        // Only the name is taken over: the path does not enter the recent files, and no lock is
        // taken and no watch started.
        if (startUp)
            SetPathName(path, false); // start-up goes on with an empty meeting named after the file
        return outcome;
    }

    if (outcome)
        TakeFile(path, *readOnly, stamp);
    else
    {
        SetUntitled();
    }
    SetModifiedFlag(false);
    // A foreign file leaves the meeting as it was; what was read replaces it (an empty meeting dated now
    // when the file is damaged).
    if (failedAs(FailureKind::Foreign))
        return outcome;
    if (startUp)
        m_meeting = std::move(read);
    else
    {
        if (outcome)
            m_settings.Write(Settings::LAST_FILE_NAME, m_pathName);
        // Reached with views possibly showing the old items, hence the careful exchange instead of
        // the plain move used at start-up.
        ReplaceMeeting(std::move(read));
    }
    DiscussionsWaiting();
    return outcome;
}

// The stamp is handed out only on success, so after a failure the caller's optional stays empty
// and no file is followed by mistake.
Result CVexdalDoc::ReadFile(const std::string& path, CMeeting& meeting, std::optional<FileStamp>* stamp)
{
    const ResultOf<std::string> folder = m_tempFolder.Path();
    FileStamp read;
    Result outcome =
        CMeetingFile::ReadPrivateCopy(path, meeting, folder ? folder.Value() : std::string(), read);
    if (stamp != nullptr && outcome)
        *stamp = read;
    return outcome;
}

// A new stamp is a new starting point: the question about outside changes may be asked again.
// Without a stamp or a path there is nothing to compare with, and the watch stops.
void CVexdalDoc::FollowFile(std::optional<FileStamp> stamp)
{
    m_fileStamp = stamp;
    m_toldChangedOnDisk = false;
    if (m_fileWatch == nullptr)
        return;
    if (m_fileStamp && !m_pathName.empty())
        m_fileWatch->Watch(m_pathName, [this] { return OnFileChangedOnDisk(); });
    else
        m_fileWatch->Stop();
}

bool CVexdalDoc::OnFileChangedOnDisk()
{
    // False is returned in this case alone, before anything was looked at; the other ways out
    // return true, including those that find nothing to do.
    if (m_frame != nullptr && m_frame->IsBusy())
        return false;
    // Once the user has been asked, further changes stay silent until FollowFile sets a new stamp,
    // that is, after the next read or save.
    if (m_toldChangedOnDisk || !m_fileStamp || m_pathName.empty() || m_meeting == nullptr)
        return true;
    const std::optional<FileStamp> now = FileStamp::Of(m_pathName);
    // A file gone for now (moved away, or being written anew) is looked at again when it is back.
    if (!now)
        return true;
    if (m_fileStamp->Matches(*now, m_pathName))
    {
        // The contents matched, so the known digest still holds and is carried over into the fresh
        // stamp.
        const std::optional<std::uint64_t> digest = m_fileStamp->digest;
        m_fileStamp = now; // only its permissions or links changed: no need to read it again next time
        m_fileStamp->digest = digest;
        return true;
    }
    // Set before the question, not after: the frame's timer goes on running behind a message box,
    // and a second change would bring up a second question on top of the first.
    m_toldChangedOnDisk = true;
    const std::string text = m_title + " was changed on the disk by another program.\n\n" +
                             (m_modified ? "Reload it and lose the changes made here, or keep the version "
                                           "open here?"
                                         : "Reload it, or keep the version open here?");
    // The question may come up while the user types: with changes here, Enter must not throw them away.
    if (m_user.Choose(text, APP_TITLE, MessageIcon::Question, {"&Reload", "&Keep This Version"},
                      m_modified ? 1 : 0) == 0)
    {
        // Reads directly instead of through OpenFile, which would ask to save the changes the user
        // has just agreed to lose.
        UpdateAllViews(HINT_COMMIT);
        static_cast<void>(ReadMeetingFile(m_pathName)); // a failure has been shown
    }
    return true;
}

// Three answers in one: false to open normally, also when nobody else has the file; true to open
// read-only; no value when the user cancels.
std::optional<bool> CVexdalDoc::AskIfOpenElsewhere(const std::string& path)
{
    const std::optional<CMeetingLock::Holder> holder = CMeetingLock::OtherHolder(path);
    if (!holder)
        return false;
    const std::string name = std::filesystem::path(path).filename().string();
    switch (m_user.Choose(name + " is already open in Quorvane: by " + holder->Describe() +
                              ".\n\nOpen it read-only, open it anyway, or cancel? Opened twice, the last "
                              "save replaces the other.",
                          APP_TITLE, MessageIcon::Warning, {"Open &Read-Only", "Open &Anyway", "Cancel"}, 0))
    {
    case 0:
        return true;
    case 1:
        return false;
    default:
        return std::nullopt;
    }
}

// The order matters: SetPathName turns the path into the full m_pathName, which FollowFile then
// watches and the lock is taken for. Done earlier, both would act on the previous file.
void CVexdalDoc::TakeFile(const std::string& path, bool readOnly, std::optional<FileStamp> stamp)
{
    m_readOnly = readOnly;
    SetPathName(path, true);
    FollowFile(stamp);
    // Read-only, it is not this window's to mark as open.
    if (m_readOnly)
        m_lock.Release();
    else
        static_cast<void>(m_lock.Take(m_pathName)); // without one (a folder not ours) it is open all the same
}

// Without a stamp there is nothing to compare with, and a file that is gone has nothing to lose,
// so both go ahead without a question.
bool CVexdalDoc::ConfirmSaveOverChangedFile(const std::string& fullPath)
{
    if (!m_fileStamp)
        return true;
    const std::optional<FileStamp> now = FileStamp::Of(fullPath);
    if (!now || m_fileStamp->Matches(*now, fullPath))
        return true;
    return m_user.ShowMessage(m_title + " was changed on the disk by another program since Quorvane read or "
                                        "saved it.\n\nReplace it with the version open here?",
                              APP_TITLE, MessageIcon::Warning,
                              IUserInteraction::Buttons::YesNo) == IUserInteraction::Answer::Yes;
}

void CVexdalDoc::ReplaceMeeting(std::unique_ptr<CMeeting> meeting)
{
    // The slip being replaced must not write into the old items, and the new one finds no meeting until
    // the reload; the old meeting lives until every view has let go of it.
    const std::unique_ptr<CMeeting> old = std::move(m_meeting);
    // While this is set SelectItem returns at once, so a view that reacts to the change of slip
    // cannot select an item of the old meeting.
    m_selectLock = true;
    ShowSlip(SlipKind::Meeting, true);
    m_selectLock = false;
    m_meeting = std::move(meeting);
    // Both selections, the meeting's own and the document's, start at the meeting itself; this
    // must be done before the reload, as views may not be handed an item of the old tree.
    m_meeting->SetCurrentAgenda(nullptr);
    m_currentItem = nullptr;
    UpdateAllViews(HINT_RELOAD);
}

// ---- Save --------------------------------------------------------------------------------------------

bool CVexdalDoc::SaveModified()
{
    if (!m_modified)
        return true;
    switch (m_user.ShowMessage("Save changes to " + m_title + "?", APP_TITLE, MessageIcon::Warning,
                               IUserInteraction::Buttons::YesNoCancel))
    {
    case IUserInteraction::Answer::Yes:
        // Yes counts only if the save succeeds: a cancelled file dialog or a failed write returns
        // false, and the caller gives up its open, new or close as well.
        return OnFileSave();
    case IUserInteraction::Answer::No:
        return true;
    default:
        return false;
    }
}

bool CVexdalDoc::OnFileSave()
{
    // A read-only meeting never goes back to its own file from here; like an untitled one it is
    // sent to ask for a name.
    if (m_readOnly || m_pathName.empty() || m_pathName == UNTITLED || m_title == UNTITLED)
        return OnFileSaveAs();
    return SaveMeetingFile(m_pathName);
}

bool CVexdalDoc::OnFileSaveAs()
{
    UpdateAllViews(HINT_COMMIT);
    UpdateAllViews(HINT_RELOAD, m_currentItem);
    const std::optional<std::string> path = m_user.AskFileName(CFileDialogs::SaveAs(m_pathName, m_title));
    return path && SaveMeetingFile(*path);
}

bool CVexdalDoc::SaveMeetingFile(const std::string& path)
{
    if (m_meeting == nullptr)
        return false;
    UpdateAllViews(HINT_COMMIT);
    UpdateAllViews(HINT_RELOAD, m_currentItem);
    const std::string fixed = CFileDialogs::FixSaveName(path);
    // Compared in full form with m_pathName, so a relative spelling of the open file's path is
    // recognised as the same file.
    const std::string full = FullPath(fixed);
    // Needed in spite of OnFileSave's detour, because the user can pick the original name again in
    // the Save As dialog.
    if (m_readOnly && full == m_pathName)
    {
        m_user.ShowMessage(m_title + " is open read-only. Save it under another name.", APP_TITLE,
                           MessageIcon::Warning, IUserInteraction::Buttons::Ok);
        return false;
    }
    // Each target has its own danger: under another name, another window may have that file open;
    // under the same name, the file may have changed since it was read. The stamp describes the
    // open file, so it says nothing about a different target.
    if (full != m_pathName)
    {
        // Another window has that file open: its next save would replace this one.
        if (const std::optional<CMeetingLock::Holder> holder = CMeetingLock::OtherHolder(full))
        {
            if (m_user.ShowMessage(std::filesystem::path(full).filename().string() +
                                       " is open in Quorvane: by " + holder->Describe() +
                                       ".\n\nReplace it all the same?",
                                   APP_TITLE, MessageIcon::Warning,
                                   IUserInteraction::Buttons::YesNo) != IUserInteraction::Answer::Yes)
                return false;
        }
    }
    else if (!ConfirmSaveOverChangedFile(full))
    {
        return false;
    }
    m_settings.Write(Settings::LAST_FILE_NAME, fixed);

    Result saved;
    {
        CWaitCursor wait(m_user);
        UpdateAllViews(HINT_COMMIT);
        // Saving over the file they wait in would lose them: they come into memory first.
        ReadDiscussionsAhead(SIZE_MAX);
        saved = CMeetingFile::Write(fixed, *m_meeting, CAtomicFileWriter::Links::Follow, m_streamWrapper);
    }
    if (!saved)
    {
        m_user.ShowFailure(saved.GetFailure());
        return false;
    }
    // Taken after the write, so the program's own save is not mistaken for a change by another
    // program. The digest is read from the finished file and lets later checks compare the
    // contents.
    std::optional<FileStamp> written = FileStamp::Of(full);
    if (written)
        written->digest = FileStamp::Digest(full);
    // Moves name, recent files, watch and lock to the saved file. Passing false ends the read-only
    // state: a copy saved under a new name belongs to this window.
    TakeFile(fixed, false, written);
    SetModifiedFlag(false);
    return true;
}

// Writes a copy into the temporary folder and leaves the path, the stamp and the modified flag
// alone, so the user is still asked to save the real file.
bool CVexdalDoc::AutoSave()
{
    if (m_meeting == nullptr)
        return false;
    CWaitCursor wait(m_user);
    const ResultOf<std::string> folder = m_tempFolder.Path();
    if (!folder)
    {
        // Told once: every tick would fail the same way, and the user did not ask for the save.
        if (!m_toldNoTempFolder)
            m_user.ShowFailure(folder.GetFailure());
        m_toldNoTempFolder = true;
        return false;
    }
    UpdateAllViews(HINT_COMMIT);
    // Never reported: the user did not ask for it, and the next tick tries again.
    return CMeetingFile::Write(folder.Value() + "/" + m_autoSaveName, *m_meeting,
                               CAtomicFileWriter::Links::Refuse, m_streamWrapper)
        .Ok();
}

// True when nothing is unsaved, when the save worked or when the user chose not to save. The
// commit comes first so that input still in a view counts as a change.
bool CVexdalDoc::CanClose()
{
    if (m_meeting != nullptr)
        UpdateAllViews(HINT_COMMIT);
    return SaveModified();
}

// ---- Export, lists, font -------------------------------------------------------------------------------

void CVexdalDoc::OnExportRtf()
{
    if (m_meeting == nullptr)
        return;
    const std::optional<std::string> path = m_user.AskFileName(CFileDialogs::ExportRtf(m_pathName, m_title));
    if (!path)
        return;
    UpdateAllViews(HINT_COMMIT);
    const Result exported = m_export.ToFile(*m_meeting, *path, false);
    if (!exported)
        m_user.ShowFailure(exported.GetFailure());
}

void CVexdalDoc::OnExportPdf()
{
    if (m_meeting == nullptr || m_frame == nullptr)
        return;
    const std::optional<std::string> path = m_user.AskFileName(CFileDialogs::ExportPdf(m_pathName, m_title));
    if (!path)
        return;
    const std::optional<std::string> minutes = MinutesForPrinting();
    // The failure has already been shown by MinutesForPrinting, so the command just ends.
    if (!minutes)
        return;
    const Result exported = m_frame->ExportPdf(*minutes, m_meeting->GetTitle(), *path);
    if (!exported)
        m_user.ShowFailure(exported.GetFailure());
}

void CVexdalDoc::OnExportMinutes(MinutesFormat format)
{
    if (m_meeting == nullptr || m_frame == nullptr)
        return;
    const std::optional<std::string> path =
        m_user.AskFileName(CFileDialogs::ExportMinutes(format, m_pathName, m_title));
    if (!path)
        return;
    UpdateAllViews(HINT_COMMIT);
    const ResultOf<std::string> minutes = m_export.ForConversion(*m_meeting, m_tempFolder);
    // If preparing the minutes failed, that outcome takes the place of the export's, and the
    // single check below reports either.
    const Result exported =
        minutes ? m_frame->ExportMinutes(minutes.Value(), format, m_meeting->GetTitle(), *path)
                : minutes.Outcome();
    if (!exported)
        m_user.ShowFailure(exported.GetFailure());
}

void CVexdalDoc::OnFilePrint(bool preview)
{
    if (m_meeting == nullptr)
        return;
    const std::optional<std::string> minutes = MinutesForPrinting();
    if (minutes && m_frame != nullptr)
        m_frame->PrintMinutes(*minutes, preview);
}

std::optional<std::string> CVexdalDoc::MinutesForPrinting()
{
    // The callers have checked that there is a meeting; it is dereferenced here without another
    // test.
    UpdateAllViews(HINT_COMMIT);
    ResultOf<std::string> minutes = m_export.ForPrinting(*m_meeting, m_tempFolder);
    if (!minutes)
    {
        // A failed export leaves no partial file behind, so there is nothing to print.
        m_user.ShowFailure(minutes.GetFailure());
        return std::nullopt;
    }
    return std::move(minutes).Value();
}

void CVexdalDoc::OnCustomize()
{
    // No value means the user cancelled, and the stored lists stay untouched.
    if (const std::optional<PickLists> lists = m_user.EditLists(GetPickLists()))
        m_preferences.SetPickLists(*lists);
}

void CVexdalDoc::OnExportFont()
{
    if (const std::optional<ExportFont> font = m_user.ChooseExportFont(GetExportFont()))
        m_preferences.SetExportFont(*font);
}

// ---- Editing -------------------------------------------------------------------------------------------

void CVexdalDoc::SelectItem(CMinutesItem* item, bool activate)
{
    if (m_selectLock || m_meeting == nullptr)
        return;
    // Must come before m_currentItem and the slip change, while the views still show the item
    // their input belongs to.
    UpdateAllViews(HINT_COMMIT);
    m_currentItem = item;
    // The kind also makes the casts below valid, since it is Agenda or Action only for an item
    // that reports itself as such; null ends in the last branch.
    const SlipKind kind = KindOf(item);
    if (kind == SlipKind::Agenda)
        m_meeting->SetCurrentAgenda(static_cast<CAgendaItem*>(item));
    else if (kind == SlipKind::Action)
        m_meeting->SetCurrentAction(static_cast<CActionItem*>(item));
    else
        m_meeting->SetCurrentAgenda(nullptr);
    ShowSlip(kind, activate);
    UpdateAllViews(HINT_RELOAD, item);
}

void CVexdalDoc::OnAddAgendaItem()
{
    AddItem(SlipKind::Agenda,
            [this](CMeeting& meeting) -> CMinutesItem*
            {
                CMinutesItem* anchor = m_currentItem != nullptr ? m_currentItem : &meeting;
                // With an action item selected, the agenda item that holds it serves as the
                // anchor; with nothing selected, the meeting does.
                if (anchor->IsActionItem())
                    anchor = anchor->GetParent();
                meeting.AddAgendaItem(anchor);
                return meeting.GetCurrentAgenda();
            });
}

void CVexdalDoc::OnAddSubItem()
{
    AddItem(SlipKind::Agenda,
            [](CMeeting& meeting) -> CMinutesItem*
            {
                meeting.AddSubItem();
                return meeting.GetCurrentAgenda();
            });
}

void CVexdalDoc::OnAddActionItem()
{
    AddItem(SlipKind::Action,
            [](CMeeting& meeting) -> CMinutesItem*
            {
                meeting.AddActionItem();
                return meeting.GetCurrentAction();
            });
}

// Shared frame of the three add commands: pending input is committed while the old slip is up, the
// slip for the new kind is shown, and the views reload only after m_currentItem names the added
// item.
void CVexdalDoc::AddItem(SlipKind kind, const std::function<CMinutesItem*(CMeeting& meeting)>& add)
{
    if (m_meeting == nullptr)
        return;
    SetModifiedFlag();
    UpdateAllViews(HINT_COMMIT);
    ShowSlip(kind, true);
    m_currentItem = add(*m_meeting);
    UpdateAllViews(HINT_RELOAD, m_currentItem);
}

void CVexdalDoc::EditItem(ItemEditCode code, CMinutesItem* item, bool reselect, bool nest)
{
    UpdateAllViews(HINT_COMMIT);
    if (item == nullptr || m_meeting == nullptr)
        return;
    // The meeting cannot be cut, copied or moved. Having no siblings, it takes a paste only as its
    // child, whatever nest says.
    if (item->IsMeeting())
    {
        if (code != ITEM_PASTE)
            return;
        nest = true;
    }
    switch (code)
    {
    case ITEM_CUT:
        CutItem(item, reselect);
        break;
    case ITEM_COPY:
        m_clipboard.Hold(*item);
        break;
    case ITEM_PASTE:
        PasteItem(item, nest);
        break;
    case ITEM_MOVE_UP:
    case ITEM_MOVE_DOWN:
        MoveItem(item, code == ITEM_MOVE_UP);
        break;
    }
}

void CVexdalDoc::DropItem(CMinutesItem* dragged, CMinutesItem* target, bool nest)
{
    UpdateAllViews(HINT_COMMIT);
    // The overview has told the user why an item cannot go into its own branch.
    if (dragged == nullptr || target == nullptr || m_meeting == nullptr || IsWithin(target, dragged))
        return;
    // The meeting takes a paste only into itself.
    nest = nest || target->IsMeeting();
    // Asked before the cut: a refused drop leaves the tree and the clipboard as they are, whereas
    // after CutItem the item would already be out of its place.
    if (const Result placed = CItemClipboard::CanPlace(*dragged, *target, nest); !placed)
    {
        m_user.ShowFailure(placed.GetFailure());
        return;
    }
    // The move runs through the clipboard, so the dragged item replaces what was held there.
    // Nothing is reselected after the cut because PasteItem selects the item at its new place.
    CutItem(dragged, false);
    PasteItem(target, nest);
}

void CVexdalDoc::CutItem(CMinutesItem* item, bool reselect)
{
    SetModifiedFlag();
    m_clipboard.Clear();
    CMinutesItem* parent = item->GetParent();
    // The meeting has no parent and cannot be removed.
    if (parent == nullptr)
        return;
    // The slip showing an item of the doomed branch is replaced before the branch goes, so nothing is
    // ever written into a destroyed item.
    const bool currentInside = IsWithin(m_currentItem, item);
    if (currentInside)
    {
        m_currentItem = parent;
        ShowSlip(KindOf(parent), false);
    }
    // Held before the removal, because the item is gone afterwards and could no longer be copied.
    m_clipboard.Hold(*item);
    parent->RemoveChild(item);
    // The meeting keeps a selection of its own, which might point into the removed branch.
    m_meeting->SetCurrentAgenda(nullptr);
    // The views drop every pointer into the removed branch.
    if (currentInside || !reselect)
        UpdateAllViews(HINT_RELOAD, m_currentItem);
    // SelectItem sends a reload itself, which is why the one above is left out when the selection
    // lies outside the branch and a reselect follows.
    if (reselect)
        SelectItem(parent, false);
}

void CVexdalDoc::PasteItem(CMinutesItem* target, bool nest)
{
    // An empty clipboard ends here, before the modified flag is touched.
    if (!HasHeldItem())
        return;
    SetModifiedFlag();
    const ResultOf<CMinutesItem*> pasted = m_clipboard.PasteAt(*target, nest);
    if (!pasted)
        m_user.ShowFailure(pasted.GetFailure());
    // A copy that was not placed is gone; tree and selection stay as they were.
    if (pasted && pasted.Value() != nullptr)
        SelectItem(pasted.Value(), false);
}

void CVexdalDoc::MoveItem(CMinutesItem* item, bool up)
{
    SetModifiedFlag();
    if (item->GetParent() != nullptr)
    {
        if (up)
            item->GetParent()->MoveChildUp(item);
        else
            item->GetParent()->MoveChildDown(item);
    }
    // Selecting the item again also reloads the views, which shows the new order.
    SelectItem(item, false);
}

// Tells the views and nothing more; the modified flag is not set here.
void CVexdalDoc::NotifyItemChanged(CMinutesItem* item)
{
    UpdateAllViews(HINT_ITEM_CHANGED, item);
}

void CVexdalDoc::FillOverview(IOutlineBuilder& outline) const
{
    if (m_meeting != nullptr)
        m_meeting->FillTree(outline);
}

// ---- Name, modified flag, frame ------------------------------------------------------------------------

void CVexdalDoc::DiscussionsWaiting()
{
    // Tells the frame that some discussions have not been read from the file yet;
    // ReadDiscussionsAhead fetches them in portions.
    if (m_meeting != nullptr && m_meeting->GetDiscussionFile() != nullptr && m_frame != nullptr)
        m_frame->DiscussionsWaiting();
}

// True means that more is left and another call is needed, false that there is nothing more to
// read. Saving passes SIZE_MAX to take in the rest at once.
bool CVexdalDoc::ReadDiscussionsAhead(std::size_t bytes)
{
    if (m_meeting == nullptr || m_meeting->GetDiscussionFile() == nullptr)
        return false;
    // An own shared pointer keeps the file object alive after the meeting releases it, so Changed
    // can still be asked.
    const std::shared_ptr<DiscussionFile> file = m_meeting->GetDiscussionFile();
    if (file->ReadAhead(bytes))
        return true;
    // Let go before the message box: a call made by the frame's timer while the box is up then
    // finds no file and returns at once.
    m_meeting->ReleaseDiscussionFile();
    if (file->Changed())
        m_user.ShowMessage(
            m_pathName + " was changed by another program while it was open. The discussions that had not "
                         "been read before the change are empty.",
            APP_TITLE, MessageIcon::Warning, IUserInteraction::Buttons::Ok);
    return false;
}

void CVexdalDoc::SetModifiedFlag(bool modified)
{
    // Callers may set the flag as often as they like; the title is redrawn only when it really
    // changes.
    if (m_modified == modified)
        return;
    m_modified = modified;
    if (m_frame != nullptr)
        m_frame->UpdateTitle(Caption(), m_modified);
}

void CVexdalDoc::SetPathName(const std::string& path, bool addToRecent)
{
    // The title is the last part of the full path: "/home/x/may.txt" gives "may.txt".
    m_pathName = FullPath(path);
    m_title = std::filesystem::path(m_pathName).filename().string();
    if (addToRecent)
        m_recentFiles.Add(m_pathName);
    if (m_frame != nullptr)
        m_frame->UpdateTitle(Caption(), m_modified);
}

void CVexdalDoc::SetUntitled()
{
    m_pathName.clear();
    m_title = UNTITLED;
    m_readOnly = false;
    m_lock.Release();
    // Comes after the path is cleared and passes no stamp, so the watch on the former file stops.
    // The meeting's items and the modified flag are left to the caller.
    FollowFile(std::nullopt);
    if (m_frame != nullptr)
        m_frame->UpdateTitle(Caption(), m_modified);
}

void CVexdalDoc::ShowSlip(SlipKind kind, bool activate)
{
    if (m_frame != nullptr)
        m_frame->ShowSlip(kind, activate);
}
} // namespace quorvane
