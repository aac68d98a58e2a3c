#pragma once

#include "document/ICommandTarget.h"
#include "document/IMainFrame.h"

#include <QMainWindow>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QSplitter;
class QTemporaryDir;
class QTimer;
class QToolBar;

namespace quorvane
{
class CAgendaTimer;
class CLibraryWindows;
class CLockKeyIndicators;
class COverviewTree;
class CPaneView;
class CSplitterKeyboardMove;
class CVexdalDoc;
class CAutoSave;
class ISettingsStore;
class IUserInteraction;

// The program's one window: menu, toolbar, status bar and the two panes side by side, the outline on the
// left and the slip of the current item on the right. Every command of the menu, the keys and the toolbar
// is offered to the active pane, then to the document, then to the window itself, then to the application;
// the first that handles it decides whether it is enabled and carries it out.
class CMainFrame : public QMainWindow, public IMainFrame, public ICommandTarget
{
    Q_OBJECT

public:
    static constexpr int AUTO_SAVE_MS = 300000;
    // Discussions left in a large meeting's file come in a megabyte a slice, a few milliseconds each.
    static constexpr std::size_t READ_AHEAD_BYTES = 1024 * 1024;
    static constexpr int READ_AHEAD_WAIT_MS = 50;
    static constexpr int OVERVIEW_WIDTH = 150;

    CMainFrame(CVexdalDoc& doc, IUserInteraction& user, ICommandTarget& application, CAutoSave& autoSave);
    ~CMainFrame() override;

    // Once the window is shown: every view loads the meeting and the overview gets the width the user
    // last gave it (kept in settings), or on the first start one that fits its labels, up to a third of
    // the window, never less than OVERVIEW_WIDTH.
    void AttachDocument(ISettingsStore& settings);
    // The pane whose view gets the commands first: the slip (true) or the overview (false).
    void ActivatePane(bool slip);
    bool IsSlipActive() const { return m_slipActive; }
    // Shows a text in the status bar's message pane; the empty text shows "Ready".
    void ShowStatusMessage(const QString& text);
    // Lets files dropped on the window be opened, one after the other.
    void AcceptFileDrops();
    void OpenDroppedFiles(const QStringList& paths);

    // IMainFrame
    void ShowSlip(SlipKind kind, bool activate) override;
    void UpdateTitle(const std::string& title, bool modified) override;
    void RequestClose() override;
    bool IsBusy() const override { return InCommandOrDialog(); }
    void DiscussionsWaiting() override;
    // Lays the exported minutes out on pages and prints them, or shows them in the print preview.
    void PrintMinutes(const std::string& rtf, bool preview) override;
    // How long printing runs before it shows its progress; tests take it down to nothing.
    void SetPrintProgressDelay(int milliseconds) { m_printProgressDelay = milliseconds; }
    Result ExportPdf(const std::string& rtf, const std::string& title, const std::string& path) override;
    Result ExportMinutes(const std::string& rtf, MinutesFormat format, const std::string& title,
                         const std::string& path) override;

    // ICommandTarget: the commands of the window itself.
    std::optional<CommandState> QueryCommand(CommandId id) const override;
    bool ExecuteCommand(CommandId id) override;

    // The route: what the first target that handles the command says, nothing when none does.
    std::optional<CommandState> QueryRoute(CommandId id) const;
    // Carries the command out through the route when it is enabled; false when it was not.
    bool RunCommand(CommandId id);
    // Brings every action's enabled and checked state up to date at once.
    void UpdateCommandStates();

    QAction* Action(CommandId id) const;
    COverviewTree* Overview() const { return m_overview; }
    CPaneView* Slip() const { return m_slip; }
    QSplitter* Splitter() const { return m_splitter; }
    QToolBar* ToolBar() const { return m_toolBar; }
    // The minutes library's windows and index; null until the document is attached.
    CLibraryWindows* Library() const { return m_library; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void FillRecentFiles();
    void ScheduleCommandStates();
    // Timers wait while a command runs or a dialog or menu is open.
    bool InCommandOrDialog() const;
    void OnAutoSaveTimer();
    void OnReadAheadTimer();
    void OpenHelp();
    CPaneView* CreateSlip(SlipKind kind);

    CVexdalDoc& m_doc;
    IUserInteraction& m_user;
    ICommandTarget& m_application;
    CAutoSave& m_autoSave;
    QTimer* m_autoSaveTimer;
    QTimer* m_readAheadTimer;

    QSplitter* m_splitter = nullptr;
    COverviewTree* m_overview = nullptr;
    CPaneView* m_slip = nullptr;
    QToolBar* m_toolBar = nullptr;
    QMenu* m_fileMenu = nullptr;
    QAction* m_exitSeparator = nullptr;
    std::map<CommandId, QAction*> m_actions;
    std::vector<QAction*> m_recentActions;
    CLockKeyIndicators* m_lockKeys = nullptr;
    CAgendaTimer* m_agendaTimer = nullptr;
    CSplitterKeyboardMove* m_splitMove = nullptr;
    CLibraryWindows* m_library = nullptr;
    std::unique_ptr<QTemporaryDir> m_helpFolder;

    bool m_attached = false;
    bool m_slipActive = false;
    bool m_statesPending = false;
    int m_commandDepth = 0;
    int m_printProgressDelay = 500; // milliseconds of printing before its progress shows
};
} // namespace quorvane
