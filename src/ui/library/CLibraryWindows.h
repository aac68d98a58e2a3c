#pragma once

#include "document/ICommandTarget.h"
#include "library/CMinutesLibrary.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class QMainWindow;
class QFileSystemWatcher;
class QLabel;
class QProgressBar;
class QTimer;

namespace quorvane
{
class CFindInMeetingsDlg;
class CLibraryIndexer;
class COpenActionsDlg;
class CVexdalDoc;
class ISettingsStore;

// The minutes library in the window: the folders' setting (Tools > Options), the index kept up to date in
// the background (a full scan at start, then whenever a folder changes), its progress in the status bar,
// and the two windows over it, Open Actions and Find in Meetings, whose double-clicks open a meeting at an
// item.
class CLibraryWindows : public QObject, public ICommandTarget
{
    Q_OBJECT

public:
    // A folder's changes are gathered this long before the library is refreshed.
    static constexpr int SETTLE_MS = 1000;

    CLibraryWindows(QMainWindow& frame, CVexdalDoc& doc, ISettingsStore& settings);
    ~CLibraryWindows() override;

    // The first scan, once the window is up; it never holds the window.
    void Start();
    // The folders chosen in Tools > Options, else the folders of the recent files.
    std::vector<std::string> Folders() const;
    // Asks which folders hold the meeting files, unless the user has answered before (here or in Tools >
    // Options). OK keeps the folders listed, Cancel the recent files' folders; either way the answer is
    // stored and the question never comes again.
    void AskForFoldersOnce();
    void Refresh();
    // Opens the meeting (after the usual save prompt), unless it is the one open, and selects the item at
    // that place of its outline.
    void OpenItem(const QString& path, int position);

    std::optional<CommandState> QueryCommand(CommandId id) const override;
    bool ExecuteCommand(CommandId id) override;

    // How long a folder's changes are gathered; tests take it down to nothing.
    void SetSettleDelay(int milliseconds);
    CLibraryIndexer* Indexer() const { return m_indexer; }
    COpenActionsDlg* ActionsDialog() const { return m_actions; }
    CFindInMeetingsDlg* FindDialog() const { return m_find; }

private:
    void ShowActions();
    void ReloadActions();
    void ShowFind();
    void EditOptions();
    QStringList FolderList() const;
    void OnProgress(int done, int total);
    void OnFinished(const RefreshReport& report, const QString& failure);
    void Watch();

    QMainWindow& m_frame;
    CVexdalDoc& m_doc;
    ISettingsStore& m_settings;
    CMinutesLibrary m_reader; // the window's own connection, for its queries
    CLibraryIndexer* m_indexer;
    QFileSystemWatcher* m_watcher;
    QTimer* m_settle;
    QLabel* m_status;
    QProgressBar* m_progress;
    COpenActionsDlg* m_actions = nullptr;
    CFindInMeetingsDlg* m_find = nullptr;
    QString m_note;
    QString m_noteDetails;
};
} // namespace quorvane
