/*
 * Ties the library's index to the main window. A refresh goes from Refresh() through the indexer
 * to OnFinished(), which sets the status note, renews the watched folders and updates whichever of
 * the two dialogs is visible. A change in a watched folder starts the settle timer, which leads
 * back to Refresh(). The dialogs query the index through m_reader on the window's thread while the
 * indexer works on its own, and their open requests meet in OpenItem().
 */
#include "ui/library/CLibraryWindows.h"

#include "document/CVexdalDoc.h"
#include "document/SettingNames.h"
#include "library/OutlineOrder.h"
#include "model/CMeeting.h"
#include "model/Clock.h"
#include "platform/ISettingsStore.h"
#include "ui/dialogs/COptionsDlg.h"
#include "ui/library/CFindInMeetingsDlg.h"
#include "ui/library/CLibraryIndexer.h"
#include "ui/library/COpenActionsDlg.h"

#include <QDirIterator>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>

#include <filesystem>
#include <set>

namespace quorvane
{
namespace
{
// Enough sub-folders to watch for any folder of minutes; a bigger tree is still scanned at every refresh.
constexpr int MOST_WATCHED_FOLDERS = 2000;
} // namespace

CLibraryWindows::CLibraryWindows(QMainWindow& frame, CVexdalDoc& doc, ISettingsStore& settings)
    : QObject(&frame), m_frame(frame), m_doc(doc), m_settings(settings),
      m_reader(CMinutesLibrary::DefaultIndexPath()),
      m_indexer(new CLibraryIndexer(CMinutesLibrary::DefaultIndexPath(), this)),
      m_watcher(new QFileSystemWatcher(this)), m_settle(new QTimer(this)), m_status(new QLabel(&frame)),
      m_progress(new QProgressBar(&frame))
{
    m_status->setObjectName(QStringLiteral("libraryStatus"));
    m_progress->setObjectName(QStringLiteral("libraryProgress"));
    m_progress->setMaximumWidth(120);
    m_progress->setTextVisible(false);
    m_progress->hide();
    frame.statusBar()->addWidget(m_status);
    frame.statusBar()->addWidget(m_progress);
    m_settle->setSingleShot(true);
    m_settle->setInterval(SETTLE_MS);
    connect(m_settle, &QTimer::timeout, this, &CLibraryWindows::Refresh);
    // Each change restarts the single-shot timer. At an interval of 1000 ms, changes at 0, 400 and
    // 900 ms bring one refresh, at 1900 ms.
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_settle, qOverload<>(&QTimer::start));
    connect(m_indexer, &CLibraryIndexer::progress, this, &CLibraryWindows::OnProgress);
    connect(m_indexer, &CLibraryIndexer::finished, this, &CLibraryWindows::OnFinished);
}

CLibraryWindows::~CLibraryWindows() = default;

void CLibraryWindows::Start()
{
    // A zero timer fires once the event loop runs, so the caller returns first.
    QTimer::singleShot(0, this, &CLibraryWindows::Refresh);
}

// The setting holds one folder a line, and blank lines are dropped. If that leaves nothing, the
// parents of the recent files are used in their order, each once: /m/a, /n/b and /m/c give /m and
// /n.
std::vector<std::string> CLibraryWindows::Folders() const
{
    std::vector<std::string> folders;
    const QString chosen = QString::fromStdString(m_settings.Read(Settings::LIBRARY_FOLDERS));
    for (const QString& folder : chosen.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        folders.push_back(folder.toStdString());
    if (!folders.empty())
        return folders;
    std::set<std::string> seen;
    for (const std::string& file : m_doc.GetRecentFiles().Entries())
    {
        const std::string folder = std::filesystem::path(file).parent_path().string();
        if (!folder.empty() && seen.insert(folder).second)
            folders.push_back(folder);
    }
    return folders;
}

QStringList CLibraryWindows::FolderList() const
{
    QStringList folders;
    for (const std::string& folder : Folders())
        folders.append(QString::fromStdString(folder));
    return folders;
}

void CLibraryWindows::AskForFoldersOnce()
{
    if (m_settings.Read(Settings::LIBRARY_FOLDERS_IF_ANSWERED) != Settings::LIBRARY_FOLDERS_UNANSWERED)
        return;
    COptionsDlg dialog(FolderList(), COptionsDlg::Purpose::FIRST_USE, &m_frame);
    // The empty text is the answer "the recent files' folders".
    const bool chosen = dialog.exec() == QDialog::Accepted;
    m_settings.Write(Settings::LIBRARY_FOLDERS,
                     chosen ? dialog.Folders().join(QLatin1Char('\n')).toStdString() : std::string());
}

void CLibraryWindows::SetSettleDelay(int milliseconds)
{
    m_settle->setInterval(milliseconds);
}

void CLibraryWindows::Refresh()
{
    m_indexer->Refresh(Folders());
}

void CLibraryWindows::OnProgress(int done, int total)
{
    // done counts from 0, so done = 0 of 12 reads "1 of 12" while the bar stands at 0. A total of
    // 0 would give the bar the range 0 to 0, which Qt shows as a busy indicator.
    m_status->setText(QStringLiteral("Indexing meetings: %1 of %2").arg(done + 1).arg(total));
    m_progress->setRange(0, total);
    m_progress->setValue(done);
    m_progress->show();
}

// The note must be settled before the dialogs are updated, as ReloadActions() passes it on. The
// indexer has joined its thread by the time it emits finished, so the list is not marked as still
// being indexed. A failure takes precedence over skipped files.
void CLibraryWindows::OnFinished(const RefreshReport& report, const QString& failure)
{
    m_progress->hide();
    m_noteDetails.clear();
    if (!failure.isEmpty())
    {
        m_note = QStringLiteral("The minutes library cannot be used.");
        m_noteDetails = failure;
    }
    else if (!report.skipped.empty())
    {
        m_note = report.skipped.size() == 1
                     ? QStringLiteral("1 file of the library was skipped.")
                     : QStringLiteral("%1 files of the library were skipped.").arg(report.skipped.size());
        for (const RefreshReport::Skipped& skipped : report.skipped)
            m_noteDetails +=
                QStringLiteral("%1: %2\n")
                    .arg(QString::fromStdString(skipped.path), QString::fromStdString(skipped.reason));
        m_noteDetails = m_noteDetails.trimmed();
    }
    else
        m_note.clear();
    m_status->setText(m_note);
    m_status->setToolTip(m_noteDetails);
    // Done after each refresh, so sub-folders made since and a changed folder setting are taken
    // in.
    Watch();
    // A hidden dialog is left alone; ShowActions() and ShowFind() start a refresh when they bring
    // it back.
    if (m_actions != nullptr && m_actions->isVisible())
        ReloadActions();
    if (m_find != nullptr && m_find->isVisible())
        m_find->Repeat();
}

void CLibraryWindows::Watch()
{
    // The watcher warns when it is given an empty list, hence the tests here and before
    // addPaths().
    if (!m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    QStringList folders;
    for (const std::string& folder : Folders())
    {
        const QString root = QString::fromStdString(folder);
        // A folder that does not exist now, such as an unmounted one, is tried again after the
        // next refresh.
        if (!QFileInfo(root).isDir())
            continue;
        folders.append(root);
        QDirIterator below(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        // The limit counts the whole list, not one root. If the first root has 3000 sub-folders,
        // it and 1999 of them are watched, and a second root is still added, but without its
        // sub-folders.
        while (below.hasNext() && folders.size() < MOST_WATCHED_FOLDERS)
            folders.append(below.next());
    }
    if (!folders.isEmpty())
        m_watcher->addPaths(folders);
}

void CLibraryWindows::OpenItem(const QString& path, int position)
{
    const std::string file = path.toStdString();
    std::error_code error;
    // equivalent() compares the files themselves, so another spelling of the path or a link still
    // counts as open. With the error argument a missing file gives false instead of an exception,
    // and the file then goes to OpenMeetingFile().
    const bool isOpen =
        !m_doc.GetPathName().empty() && std::filesystem::equivalent(m_doc.GetPathName(), file, error);
    if (!isOpen && !m_doc.OpenMeetingFile(file))
        return;
    if (CMeeting* meeting = m_doc.GetMeeting())
    {
        const std::vector<const CMinutesItem*> order = OutlineOrder(*meeting);
        // The position comes from the index, and the open meeting may have been edited since, so
        // it can lie past the end. The meeting is then shown without a new selection.
        if (position >= 0 && static_cast<std::size_t>(position) < order.size())
            m_doc.SelectItem(const_cast<CMinutesItem*>(order[static_cast<std::size_t>(position)]), true);
    }
    m_frame.raise();
    m_frame.activateWindow();
}

// No value means the command is not handled here. The cases must match those of ExecuteCommand(),
// or a command would be offered and do nothing.
std::optional<CommandState> CLibraryWindows::QueryCommand(CommandId id) const
{
    switch (id)
    {
    case CommandId::OpenActions:
    case CommandId::FindInMeetings:
    case CommandId::Options:
        return CommandState{};
    default:
        return std::nullopt;
    }
}

bool CLibraryWindows::ExecuteCommand(CommandId id)
{
    switch (id)
    {
    case CommandId::OpenActions:
        ShowActions();
        return true;
    case CommandId::FindInMeetings:
        ShowFind();
        return true;
    case CommandId::Options:
        EditOptions();
        return true;
    default:
        return false;
    }
}

void CLibraryWindows::ShowActions()
{
    AskForFoldersOnce();
    if (m_actions == nullptr)
    {
        m_actions = new COpenActionsDlg(&m_frame);
        connect(m_actions, &COpenActionsDlg::openRequested, this, &CLibraryWindows::OpenItem);
    }
    // Fills the list from the index as it stands, so the window has content before the refresh
    // below ends; OnFinished() then loads it again.
    ReloadActions();
    m_actions->show();
    m_actions->raise();
    m_actions->activateWindow();
    Refresh(); // the register follows once the files are checked (in the folders just chosen, if so)
}

void CLibraryWindows::ReloadActions()
{
    // A failed query empties the list and shows its message, so old rows do not stay beside an
    // error.
    const ResultOf<std::vector<OpenAction>> actions = m_reader.OpenActions(Clock::Now());
    m_actions->SetActions(actions ? actions.Value() : std::vector<OpenAction>{});
    if (!actions)
        m_actions->SetNote(QString::fromStdString(actions.GetFailure().Message()));
    else if (m_indexer->IsRunning())
        m_actions->SetNote(QStringLiteral("The library is being indexed; the list follows."), m_noteDetails);
    else
        m_actions->SetNote(m_note, m_noteDetails);
}

void CLibraryWindows::ShowFind()
{
    AskForFoldersOnce();
    if (m_find == nullptr)
    {
        // The search runs on the window's thread when the dialog calls it.
        m_find = new CFindInMeetingsDlg([this](const std::string& words) { return m_reader.Search(words); },
                                        &m_frame);
        connect(m_find, &CFindInMeetingsDlg::openRequested, this, &CLibraryWindows::OpenItem);
    }
    m_find->show();
    m_find->raise();
    m_find->activateWindow();
    // When this ends, OnFinished() has the dialog repeat its last search.
    Refresh();
}

void CLibraryWindows::EditOptions()
{
    // An empty setting means the list shown is derived from the recent files, and the dialog is
    // told so.
    const bool asDefault = m_settings.Read(Settings::LIBRARY_FOLDERS).empty();
    COptionsDlg dialog(
        FolderList(),
        asDefault ? COptionsDlg::Purpose::DEFAULT_FOLDERS : COptionsDlg::Purpose::CHOSEN_FOLDERS, &m_frame);
    // Cancel writes nothing here, unlike in AskForFoldersOnce(), where it is stored as an answer.
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_settings.Write(Settings::LIBRARY_FOLDERS, dialog.Folders().join(QLatin1Char('\n')).toStdString());
    Refresh();
}
} // namespace quorvane
