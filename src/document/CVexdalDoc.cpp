#include "document/CVexdalDoc.h"

#include "document/CMeetingFile.h"
#include "document/CRollOver.h"
#include "document/CWaitCursor.h"
#include "document/IMainFrame.h"
#include "document/IMinutesView.h"
#include "document/ISettingsStore.h"
#include "document/ITempFolder.h"
#include "document/IUserInteraction.h"
#include "export/CRtfExporter.h"
#include "model/CActionItem.h"
#include "model/CAgendaItem.h"
#include "model/CMeeting.h"
#include "model/Clock.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string_view>

namespace
{
bool EndsWith(const std::string& text, std::string_view suffix)
{
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// name without its last four characters when they are one of the extensions (exact case).
std::string CutExtension(const std::string& name, std::initializer_list<std::string_view> extensions)
{
    for (std::string_view extension : extensions)
    {
        if (EndsWith(name, extension))
            return name.substr(0, name.size() - extension.size());
    }
    return name;
}

SlipKind KindOf(const CMinutesItem* item)
{
    if (item != nullptr && item->IsAgendaItem())
        return SlipKind::Agenda;
    if (item != nullptr && item->IsActionItem())
        return SlipKind::Action;
    return SlipKind::Meeting;
}

// Whether item is root or lies below it.
bool IsWithin(const CMinutesItem* item, const CMinutesItem* root)
{
    for (; item != nullptr; item = item->m_parent)
    {
        if (item == root)
            return true;
    }
    return false;
}
} // namespace

CVexdalDoc::CVexdalDoc(ISettingsStore& settings, IUserInteraction& user, ITempFolder& tempFolder)
    : m_settings(settings), m_user(user), m_tempFolder(tempFolder),
      m_meetingTitles(settings.ReadList(Settings::MEETING_TITLES)),
      m_meetingLocations(settings.ReadList(Settings::MEETING_LOCATIONS)),
      m_agendaTitles(settings.ReadList(Settings::AGENDA_TITLES)),
      m_actionTitles(settings.ReadList(Settings::ACTION_TITLES)),
      m_stockText(settings.ReadList(Settings::STOCK_TEXT)), m_exportFont(ExportFont::Read(settings)),
      m_recentFiles(settings)
{
}

CVexdalDoc::~CVexdalDoc() = default;

void CVexdalDoc::AddView(IMinutesView* view)
{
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
    case CommandId::ExportRtf:
    case CommandId::AddAgenda:
    case CommandId::AddSubItem:
    case CommandId::AddAction:
        return CommandState{m_meeting != nullptr};
    default:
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
        const std::string path = m_recentFiles.Entries()[index];
        if (OpenFile(path) == ReadOutcome::NotOpened)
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

    if (m_settings.Read(Settings::LAST_FILE_LOAD_FLAG) == 1)
    {
        // The previous start never got past reading the last file: do not try it again.
        m_settings.Write(Settings::LAST_FILE_TO_REOPEN, Settings::NO_LAST_FILE);
    }
    else
    {
        m_settings.Write(Settings::LAST_FILE_LOAD_FLAG, 1);
        const std::string path = m_settings.Read(Settings::LAST_FILE_TO_REOPEN);
        std::string openFailure;
        const CMeetingFile::ReadResult result = CMeetingFile::Read(path, *m_meeting, openFailure);
        if (result != CMeetingFile::ReadResult::CannotOpen)
        {
            const bool failed = result != CMeetingFile::ReadResult::Loaded;
            if (failed)
                m_settings.Write(Settings::LAST_FILE_TO_REOPEN, Settings::NO_LAST_FILE);
            if (!failed && m_settings.Read(Settings::LAST_FILE_IS_UNTITLED) != 1)
                SetPathName(path, true);
        }
    }
    m_settings.Write(Settings::LAST_FILE_LOAD_FLAG, 0);
}

void CVexdalDoc::OnFileNew()
{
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
    ShowSlip(SlipKind::Meeting, true);
    m_meeting = std::make_unique<CMeeting>();
    m_currentItem = nullptr;
    UpdateAllViews(HINT_RELOAD);

    CWaitCursor wait(m_user);
    bool templateLoaded = false;
    if (answers.useTemplate && !answers.templatePath.empty())
        templateLoaded = ApplyTemplate(answers.templatePath);
    if (answers.useRollOver && !answers.rollOverPath.empty())
        RollOver(answers.rollOverPath, answers.overrideTemplate || !templateLoaded);
    UpdateAllViews(HINT_RELOAD);
}

bool CVexdalDoc::ApplyTemplate(const std::string& path)
{
    std::string openFailure;
    const CMeetingFile::ReadResult result = CMeetingFile::Read(path, *m_meeting, openFailure);
    if (result == CMeetingFile::ReadResult::CannotOpen)
        TellUser(openFailure);
    if (result != CMeetingFile::ReadResult::Loaded)
        return false;
    // Today, at the template's start time.
    const DateTime today = Clock::Now();
    m_meeting->m_start.year = today.year;
    m_meeting->m_start.month = today.month;
    m_meeting->m_start.dayOfWeek = today.dayOfWeek;
    m_meeting->m_start.day = today.day;
    return true;
}

void CVexdalDoc::RollOver(const std::string& path, bool overrideDetails)
{
    CMeeting earlier;
    std::string openFailure;
    const CMeetingFile::ReadResult result = CMeetingFile::Read(path, earlier, openFailure);
    if (result == CMeetingFile::ReadResult::CannotOpen)
        TellUser(openFailure);
    if (result != CMeetingFile::ReadResult::Loaded)
    {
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
    FileDialogRequest request{FileDialogRequest::Kind::Open, "met", m_settings.Read(Settings::LAST_FILE_NAME),
                              MEETING_FILTER};
    request.pathMustExist = true;
    const std::optional<std::string> path = m_user.AskFileName(request);
    if (path)
        ReadMeetingFile(*path);
}

bool CVexdalDoc::OpenMeetingFile(const std::string& path)
{
    return OpenFile(path) == ReadOutcome::Loaded;
}

CVexdalDoc::ReadOutcome CVexdalDoc::OpenFile(const std::string& path)
{
    if (m_meeting != nullptr)
    {
        UpdateAllViews(HINT_COMMIT);
        if (!SaveModified())
            return ReadOutcome::Cancelled;
    }
    return ReadMeetingFile(path);
}

CVexdalDoc::ReadOutcome CVexdalDoc::ReadMeetingFile(const std::string& path)
{
    const bool startUp = m_meeting == nullptr;
    if (startUp)
        m_meeting = std::make_unique<CMeeting>();

    std::string openFailure;
    CMeetingFile::ReadResult result;
    {
        CWaitCursor wait(m_user);
        result = CMeetingFile::Read(path, *m_meeting, openFailure);
    }
    if (result == CMeetingFile::ReadResult::CannotOpen)
    {
        TellUser(openFailure);
        if (startUp)
            SetPathName(path, false); // start-up goes on with an empty meeting named after the file
        return ReadOutcome::NotOpened;
    }

    if (result == CMeetingFile::ReadResult::Loaded)
        SetPathName(path, true);
    else
        SetUntitled();
    SetModifiedFlag(false);
    // A foreign file left the meeting as it was; a loaded or damaged one replaced every item, so the
    // views must let go of the old ones.
    if (!startUp && result != CMeetingFile::ReadResult::Foreign)
    {
        m_meeting->SetCurrentAgenda(nullptr);
        ReplaceSlipWithoutItems();
        m_currentItem = nullptr;
        if (result == CMeetingFile::ReadResult::Loaded)
            m_settings.Write(Settings::LAST_FILE_NAME, m_pathName);
        UpdateAllViews(HINT_RELOAD);
    }
    return result == CMeetingFile::ReadResult::Loaded ? ReadOutcome::Loaded : ReadOutcome::NotRead;
}

void CVexdalDoc::ReplaceSlipWithoutItems()
{
    // The slip being replaced must not write into items that are gone, and the new one finds no meeting
    // until the reload that follows.
    std::unique_ptr<CMeeting> aside = std::move(m_meeting);
    m_selectLock = true;
    ShowSlip(SlipKind::Meeting, true);
    m_meeting = std::move(aside);
    m_selectLock = false;
}

// ---- Save --------------------------------------------------------------------------------------------

bool CVexdalDoc::SaveModified()
{
    if (!m_modified)
        return true;
    switch (m_user.ShowMessage("Save changes to " + m_title + "?", APP_TITLE, MessageBox::Icon::Warning,
                               IUserInteraction::Buttons::YesNoCancel))
    {
    case IUserInteraction::Answer::Yes:
        return OnFileSave();
    case IUserInteraction::Answer::No:
        return true;
    default:
        return false;
    }
}

bool CVexdalDoc::OnFileSave()
{
    if (m_pathName.empty() || m_pathName == UNTITLED || m_title == UNTITLED)
        return OnFileSaveAs();
    return SaveMeetingFile(m_pathName);
}

bool CVexdalDoc::OnFileSaveAs()
{
    UpdateAllViews(HINT_COMMIT);
    UpdateAllViews(HINT_RELOAD, m_currentItem);
    FileDialogRequest request{FileDialogRequest::Kind::Save, "met", ProposedSaveName(m_pathName, m_title),
                              MEETING_FILTER};
    request.pathMustExist = true;
    request.overwritePrompt = true;
    const std::optional<std::string> path = m_user.AskFileName(request);
    return path && SaveMeetingFile(*path);
}

bool CVexdalDoc::SaveMeetingFile(const std::string& path)
{
    if (m_meeting == nullptr)
        return false;
    UpdateAllViews(HINT_COMMIT);
    UpdateAllViews(HINT_RELOAD, m_currentItem);
    const std::string fixed = FixSaveName(path);
    m_settings.Write(Settings::LAST_FILE_NAME, fixed);

    quorvane::Result saved;
    {
        CWaitCursor wait(m_user);
        UpdateAllViews(HINT_COMMIT);
        saved = CMeetingFile::Write(fixed, *m_meeting, CAtomicFileWriter::Links::Follow, m_streamWrapper);
    }
    if (!saved)
    {
        TellUser("The meeting could not be saved to " + fixed + ".\n" + saved.GetFailure().text);
        return false;
    }
    SetPathName(fixed, true);
    SetModifiedFlag(false);
    return true;
}

void CVexdalDoc::AutoSave()
{
    if (m_meeting == nullptr)
        return;
    CWaitCursor wait(m_user);
    const quorvane::ResultOf<std::string> folder = m_tempFolder.Path();
    if (!folder)
        return;
    UpdateAllViews(HINT_COMMIT);
    // Never reported: the user did not ask for it, and the next tick tries again.
    static_cast<void>(CMeetingFile::Write(folder.Value() + "/" + AUTO_SAVE_NAME, *m_meeting,
                                          CAtomicFileWriter::Links::Refuse, m_streamWrapper));
}

bool CVexdalDoc::CanClose()
{
    if (m_meeting != nullptr)
        UpdateAllViews(HINT_COMMIT);
    return SaveModified();
}

std::string CVexdalDoc::FixSaveName(const std::string& path)
{
    const std::size_t n = path.size();
    if (n > 8 && (EndsWith(path, ".ptm.pmt") || EndsWith(path, ".mtt.met")))
        return path.substr(0, n - 4);
    if (!EndsWith(path, "."))
        return path;
    if (n > 5 && (EndsWith(path, ".pmt.") || EndsWith(path, ".met.") || EndsWith(path, ".ptm.") ||
                  EndsWith(path, ".mtt.")))
        return path.substr(0, n - 1);
    return path + "met";
}

std::string CVexdalDoc::ProposedSaveName(const std::string& pathName, const std::string& title)
{
    return CutExtension(pathName.empty() ? title : pathName, {".pmt", ".met", ".ptm", ".mtt"});
}

std::string CVexdalDoc::ProposedExportName(const std::string& pathName, const std::string& title)
{
    return CutExtension(pathName.empty() ? title : pathName, {".met", ".mtt"});
}

// ---- Export, lists, font -------------------------------------------------------------------------------

void CVexdalDoc::OnExportRtf()
{
    if (m_meeting == nullptr)
        return;
    FileDialogRequest request{FileDialogRequest::Kind::Save, "rtf", ProposedExportName(m_pathName, m_title),
                              RTF_FILTER};
    request.overwritePrompt = true;
    const std::optional<std::string> path = m_user.AskFileName(request);
    if (!path)
        return;
    UpdateAllViews(HINT_COMMIT);
    ExportMeeting(*path);
}

void CVexdalDoc::ExportMeeting(const std::string& path)
{
    // The export takes its font from the settings each time, as the Export Font command stored it.
    const ExportFont font = ExportFont::Read(m_settings);
    CRtfExporter exporter(*m_meeting, false, font.faceName, font.charSet);
    exporter.Convert(path); // a failure has been shown to the user
}

PickLists CVexdalDoc::GetPickLists() const
{
    return {m_meetingTitles, m_meetingLocations, m_agendaTitles, m_actionTitles, m_stockText};
}

void CVexdalDoc::OnCustomize()
{
    const std::optional<PickLists> lists = m_user.EditLists(GetPickLists());
    if (!lists)
        return;
    m_meetingTitles = lists->meetingTitles;
    m_meetingLocations = lists->meetingLocations;
    m_agendaTitles = lists->agendaTitles;
    m_actionTitles = lists->actionTitles;
    m_stockText = lists->stockText;
    m_settings.WriteList(Settings::MEETING_TITLES, m_meetingTitles);
    m_settings.WriteList(Settings::MEETING_LOCATIONS, m_meetingLocations);
    m_settings.WriteList(Settings::AGENDA_TITLES, m_agendaTitles);
    m_settings.WriteList(Settings::ACTION_TITLES, m_actionTitles);
    m_settings.WriteList(Settings::STOCK_TEXT, m_stockText);
}

void CVexdalDoc::OnExportFont()
{
    const std::optional<ExportFont> font = m_user.ChooseExportFont(m_exportFont);
    if (!font)
        return;
    m_exportFont = *font;
    m_exportFont.Write(m_settings);
}

// ---- Editing -------------------------------------------------------------------------------------------

void CVexdalDoc::SelectItem(CMinutesItem* item, bool activate)
{
    if (m_selectLock || m_meeting == nullptr)
        return;
    UpdateAllViews(HINT_COMMIT);
    m_currentItem = item;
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
                if (anchor->IsActionItem())
                    anchor = anchor->m_parent;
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
        CopyItem(item);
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

void CVexdalDoc::CutItem(CMinutesItem* item, bool reselect)
{
    SetModifiedFlag();
    m_heldItem.reset();
    CMinutesItem* parent = item->m_parent;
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
    item->m_parent = nullptr;
    m_heldItem = item->Clone();
    parent->RemoveChild(item);
    m_meeting->SetCurrentAgenda(nullptr);
    // The views drop every pointer into the removed branch.
    if (currentInside || !reselect)
        UpdateAllViews(HINT_RELOAD, m_currentItem);
    if (reselect)
        SelectItem(parent, false);
}

void CVexdalDoc::CopyItem(const CMinutesItem* item)
{
    m_heldItem.reset();
    m_heldItem = item->Clone();
    if (m_heldItem != nullptr)
        m_heldItem->m_parent = nullptr;
}

void CVexdalDoc::PasteItem(CMinutesItem* target, bool nest)
{
    if (m_heldItem == nullptr)
        return;
    SetModifiedFlag();
    std::unique_ptr<CMinutesItem> copy = m_heldItem->Clone();
    CMinutesItem* pasted = copy.get();
    std::unique_ptr<CMinutesItem> refused;
    if (copy->IsActionItem() || nest)
        refused = target->InsertChild(std::move(copy), nullptr);
    else if (target->m_parent != nullptr)
        refused = target->m_parent->InsertChild(std::move(copy), target);
    else
        refused = std::move(copy);
    if (refused != nullptr)
        return; // the copy is discarded; tree and selection stay as they were
    SelectItem(pasted, false);
}

void CVexdalDoc::MoveItem(CMinutesItem* item, bool up)
{
    SetModifiedFlag();
    if (item->m_parent != nullptr)
    {
        if (up)
            item->m_parent->MoveChildUp(item);
        else
            item->m_parent->MoveChildDown(item);
    }
    SelectItem(item, false);
}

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

void CVexdalDoc::SetModifiedFlag(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    if (m_frame != nullptr)
        m_frame->UpdateTitle(m_title, m_modified);
}

void CVexdalDoc::SetPathName(const std::string& path, bool addToRecent)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error).lexically_normal();
    m_pathName = error ? path : full.string();
    m_title = std::filesystem::path(m_pathName).filename().string();
    if (addToRecent)
        m_recentFiles.Add(m_pathName);
    if (m_frame != nullptr)
        m_frame->UpdateTitle(m_title, m_modified);
}

void CVexdalDoc::SetUntitled()
{
    m_pathName.clear();
    m_title = UNTITLED;
    if (m_frame != nullptr)
        m_frame->UpdateTitle(m_title, m_modified);
}

void CVexdalDoc::ShowSlip(SlipKind kind, bool activate)
{
    if (m_frame != nullptr)
        m_frame->ShowSlip(kind, activate);
}

void CVexdalDoc::TellUser(const std::string& text)
{
    m_user.ShowMessage(text, APP_TITLE, MessageBox::Icon::Warning, IUserInteraction::Buttons::Ok);
}
