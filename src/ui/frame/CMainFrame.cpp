#include "ui/frame/CMainFrame.h"

#include "document/AppTitle.h"
#include "document/CAutoSave.h"
#include "document/CVexdalDoc.h"
#include "document/CWaitCursor.h"
#include "document/IMinutesView.h"
#include "document/IUserInteraction.h"
#include "document/SettingNames.h"
#include "platform/ISettingsStore.h"
#include "richtext/CMinutesFormats.h"
#include "richtext/CPrintLayout.h"
#include "richtext/CRtfReader.h"
#include "richtext/MinutesPdf.h"
#include "ui/AppId.h"
#include "ui/ThemeIcon.h"
#include "ui/frame/CAgendaTimer.h"
#include "ui/frame/CGreyedKeyFilter.h"
#include "ui/frame/CLockKeyIndicators.h"
#include "ui/frame/COverviewTree.h"
#include "ui/frame/CSplitterKeyboardMove.h"
#include "ui/frame/CommandInfo.h"
#include "ui/library/CLibraryWindows.h"
#include "ui/slips/CActionSlip.h"
#include "ui/slips/CAgendaSlip.h"
#include "ui/slips/CMeetingSlip.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cerrno>

namespace quorvane
{
namespace
{
constexpr const char* READY = "Ready";
// In the lists of menu items and toolbar buttons, a separator. Escape has no item or button of its own.
constexpr CommandId SEPARATOR = CommandId::Escape;

// The toolbar, left to right.
constexpr std::array TOOLBAR = {CommandId::FileNew,
                                CommandId::FileOpen,
                                CommandId::FileSave,
                                SEPARATOR,
                                CommandId::FilePrint,
                                CommandId::FilePrintPreview,
                                SEPARATOR,
                                CommandId::EditCut,
                                CommandId::EditCopy,
                                CommandId::EditPaste,
                                CommandId::EditUndo,
                                SEPARATOR,
                                CommandId::AddAgenda,
                                CommandId::AddSubItem,
                                CommandId::AddAction,
                                SEPARATOR,
                                CommandId::FormatBold,
                                CommandId::FormatItalic,
                                CommandId::FormatUnderline,
                                SEPARATOR,
                                CommandId::FormatFont,
                                CommandId::FormatColor,
                                SEPARATOR,
                                CommandId::AlignLeft,
                                CommandId::AlignCenter,
                                CommandId::AlignRight};

CommandId RecentFileId(std::size_t index)
{
    return static_cast<CommandId>(static_cast<int>(CommandId::RecentFile1) + static_cast<int>(index));
}

// The paths of a drag that carries only local files; empty for anything else.
QStringList LocalFiles(const QMimeData* data)
{
    QStringList paths;
    if (data == nullptr || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
    {
        if (!url.isLocalFile())
            return {};
        paths.append(url.toLocalFile());
    }
    return paths;
}
} // namespace

CMainFrame::CMainFrame(CVexdalDoc& doc, IUserInteraction& user, ICommandTarget& application,
                       CAutoSave& autoSave)
    : m_doc(doc), m_user(user), m_application(application), m_autoSave(autoSave),
      m_autoSaveTimer(new QTimer(this)), m_readAheadTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("mainFrame"));
    setWindowIcon(ThemeIcon(APP_ID));

    m_autoSaveTimer->setObjectName(QStringLiteral("autoSaveTimer"));
    m_autoSaveTimer->setInterval(AUTO_SAVE_MS);
    connect(m_autoSaveTimer, &QTimer::timeout, this, &CMainFrame::OnAutoSaveTimer);
    m_autoSaveTimer->start();
    m_readAheadTimer->setObjectName(QStringLiteral("readAheadTimer"));
    connect(m_readAheadTimer, &QTimer::timeout, this, &CMainFrame::OnReadAheadTimer);

    CreateActions();
    new CGreyedKeyFilter(
        *this, [this] { UpdateCommandStates(); }, this);
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("panes"));
    m_splitter->setChildrenCollapsible(false);
    m_overview = new COverviewTree(m_doc, *this, m_user, m_splitter);
    m_overview->setMinimumWidth(2);
    m_slip = CreateSlip(SlipKind::Meeting);
    m_splitter->addWidget(m_overview);
    m_splitter->addWidget(m_slip);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({200, 600});
    m_splitMove = new CSplitterKeyboardMove(*m_splitter, this);
    setCentralWidget(m_splitter);

    // The platform's default size would be the panes' smallest; start at a size to work in.
    resize(QSize(900, 640).boundedTo(screen()->availableSize() * 9 / 10));

    // The pane that holds the keyboard focus is the active one, however the focus got there (a slip puts
    // it in its first field when it loads); menus and dialogs taking it for a moment change nothing.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now)
            {
                if (now != nullptr && m_slip != nullptr && m_slip->isAncestorOf(now))
                    ActivatePane(true);
                else if (now != nullptr && m_overview->isAncestorOf(now))
                    ActivatePane(false);
            });

    m_doc.SetFrame(this);
    UpdateTitle(m_doc.GetTitle(), m_doc.IsModified());
}

CMainFrame::~CMainFrame()
{
    disconnect(qApp, nullptr, this, nullptr);
    if (acceptDrops())
        qApp->removeEventFilter(this);
    // The panes go while the window they report to is still whole.
    delete m_splitter;
    m_splitter = nullptr;
    m_overview = nullptr;
    m_slip = nullptr;
    m_doc.SetFrame(nullptr);
}

// ---- Actions, menus, bars -----------------------------------------------------------------------------

void CMainFrame::CreateActions()
{
    for (const CommandInfo& command : Commands())
    {
        QString text = QString::fromLatin1(command.text);
        const QString tip = QString::fromLatin1(command.tip);
        if (text.isEmpty())
            text = tip.left(tip.indexOf(QStringLiteral(" ("))); // the name in the tool tip
        auto* action = new QAction(text, this);
        QList<QKeySequence> keys;
        for (const char* key : command.keys)
        {
            if (key != nullptr)
                keys.append(QKeySequence(QString::fromLatin1(key), QKeySequence::PortableText));
        }
        // The desktop's own keys for the same command work as well (Ctrl+Q quits, Ctrl+Shift+S saves as).
        for (const QKeySequence& key : QKeySequence::keyBindings(command.standardKey))
        {
            if (!keys.contains(key))
                keys.append(key);
        }
        action->setShortcuts(keys);
        action->setStatusTip(QString::fromLatin1(command.prompt));
        if (!tip.isEmpty())
            action->setToolTip(tip);
        if (command.icon[0] != '\0')
            action->setIcon(ThemeIcon(command.icon));
        action->setCheckable(IsCheckable(command.id));
        const CommandId id = command.id;
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        addAction(action); // its keys work whether or not a menu shows it
        m_actions.emplace(id, action);
    }
}

void CMainFrame::CreateMenus()
{
    const auto add = [this](QMenu* menu, std::initializer_list<CommandId> ids)
    {
        for (CommandId id : ids)
        {
            if (id == SEPARATOR)
                menu->addSeparator();
            else
                menu->addAction(Action(id));
        }
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    };
    using Id = CommandId;
    m_fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    add(m_fileMenu, {Id::FileNew, Id::FileOpen, Id::FileSave, Id::FileSaveAs, SEPARATOR, Id::ExportRtf,
                     Id::ExportPdf, Id::ExportOdt, Id::ExportHtml, Id::ExportMarkdown, SEPARATOR,
                     Id::FilePrint, Id::FilePrintPreview, SEPARATOR, Id::FileSend, SEPARATOR});
    m_exitSeparator = m_fileMenu->addSeparator();
    m_fileMenu->addAction(Action(Id::AppExit));
    connect(m_fileMenu, &QMenu::aboutToShow, this, &CMainFrame::FillRecentFiles);
    FillRecentFiles();
    add(menuBar()->addMenu(QStringLiteral("&Edit")),
        {Id::EditUndo, SEPARATOR, Id::EditCut, Id::EditCopy, Id::EditPaste, Id::EditPasteSpecial, SEPARATOR,
         Id::Promote, Id::Demote, SEPARATOR, Id::FindInMeetings});
    add(menuBar()->addMenu(QStringLiteral("Add")), {Id::AddAgenda, Id::AddSubItem, Id::AddAction});
    add(menuBar()->addMenu(QStringLiteral("&View")),
        {Id::ViewToolbar, Id::ViewStatusBar, Id::AgendaTimer, Id::WindowSplit});
    add(menuBar()->addMenu(QStringLiteral("&Tools")),
        {Id::Customize, Id::ExportFont, SEPARATOR, Id::OpenActions, Id::Options});
    add(menuBar()->addMenu(QStringLiteral("&Help")), {Id::Help, SEPARATOR, Id::AppAbout});
}

void CMainFrame::FillRecentFiles()
{
    for (QAction* action : m_recentActions)
        delete action;
    m_recentActions.clear();

    const std::vector<std::string>& entries = m_doc.GetRecentFiles().Entries();
    if (entries.empty())
    {
        auto* placeholder = new QAction(QStringLiteral("Recent File"), this);
        placeholder->setEnabled(false);
        m_recentActions.push_back(placeholder);
    }
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        QString path = QDir::toNativeSeparators(QString::fromStdString(entries[i]));
        path.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path), this);
        action->setStatusTip(QStringLiteral("Open this document"));
        const CommandId id = RecentFileId(i);
        action->setData(static_cast<int>(id));
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        m_recentActions.push_back(action);
    }
    for (QAction* action : m_recentActions)
        m_fileMenu->insertAction(m_exitSeparator, action);
}

void CMainFrame::CreateToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("Standard"));
    m_toolBar->setObjectName(QStringLiteral("mainToolBar"));
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    m_toolBar->setIconSize(QSize(size, size));
    for (CommandId id : TOOLBAR)
    {
        if (id == SEPARATOR)
            m_toolBar->addSeparator();
        else
            m_toolBar->addAction(Action(id));
    }
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    // Whenever no prompt is shown, the message pane says the program is ready.
    connect(bar, &QStatusBar::messageChanged, this,
            [bar](const QString& text)
            {
                if (text.isEmpty())
                    bar->showMessage(QString::fromLatin1(READY));
            });
    bar->showMessage(QString::fromLatin1(READY));
    m_lockKeys = new CLockKeyIndicators(*bar, this);
    m_agendaTimer = new CAgendaTimer(m_doc, *bar, this);
}

void CMainFrame::ShowStatusMessage(const QString& text)
{
    statusBar()->showMessage(text.isEmpty() ? QString::fromLatin1(READY) : text);
}

QAction* CMainFrame::Action(CommandId id) const
{
    const auto found = m_actions.find(id);
    if (found != m_actions.end())
        return found->second;
    for (QAction* action : m_recentActions)
    {
        if (action->data().isValid() && action->data().toInt() == static_cast<int>(id))
            return action;
    }
    return nullptr;
}

// ---- Command route ------------------------------------------------------------------------------------

std::optional<CommandState> CMainFrame::QueryRoute(CommandId id) const
{
    CPaneView* active = m_slipActive ? m_slip : m_overview;
    const std::array<const ICommandTarget*, 4> route = {active, &m_doc, this, &m_application};
    for (const ICommandTarget* target : route)
    {
        if (target == nullptr)
            continue;
        if (std::optional<CommandState> state = target->QueryCommand(id))
            return state;
    }
    return std::nullopt;
}

bool CMainFrame::RunCommand(CommandId id)
{
    // A key whose command is greyed does nothing; the state is asked now, not when it was last drawn.
    const std::optional<CommandState> state = QueryRoute(id);
    if (!state || !state->enabled)
        return false;
    CPaneView* active = m_slipActive ? m_slip : m_overview;
    const std::array<ICommandTarget*, 4> route = {active, &m_doc, this, &m_application};
    ++m_commandDepth;
    for (ICommandTarget* target : route)
    {
        if (target != nullptr && target->ExecuteCommand(id))
            break;
    }
    --m_commandDepth;
    ScheduleCommandStates();
    return true;
}

void CMainFrame::UpdateCommandStates()
{
    m_statesPending = false;
    for (const auto& [id, action] : m_actions)
    {
        const std::optional<CommandState> state = QueryRoute(id);
        action->setEnabled(state && state->enabled);
        if (action->isCheckable())
            action->setChecked(state && state->checked);
    }
    for (QAction* action : m_recentActions)
    {
        if (!action->data().isValid())
            continue;
        const std::optional<CommandState> state = QueryRoute(static_cast<CommandId>(action->data().toInt()));
        action->setEnabled(state && state->enabled);
    }
}

void CMainFrame::ScheduleCommandStates()
{
    if (m_statesPending)
        return;
    m_statesPending = true;
    QTimer::singleShot(0, this, &CMainFrame::UpdateCommandStates);
}

std::optional<CommandState> CMainFrame::QueryCommand(CommandId id) const
{
    if (std::optional<CommandState> state = m_agendaTimer->QueryCommand(id))
        return state;
    switch (id)
    {
    case CommandId::ViewToolbar:
        return CommandState{true, !m_toolBar->isHidden()};
    case CommandId::ViewStatusBar:
        return CommandState{true, !statusBar()->isHidden()};
    case CommandId::WindowSplit:
    case CommandId::NextPane:
    case CommandId::PrevPane:
    case CommandId::Help:
        return CommandState{};
    default:
        return m_library != nullptr ? m_library->QueryCommand(id) : std::nullopt;
    }
}

bool CMainFrame::ExecuteCommand(CommandId id)
{
    if (m_agendaTimer->ExecuteCommand(id))
        return true;
    switch (id)
    {
    case CommandId::ViewToolbar:
        m_toolBar->setHidden(!m_toolBar->isHidden());
        return true;
    case CommandId::ViewStatusBar:
        statusBar()->setHidden(!statusBar()->isHidden());
        return true;
    case CommandId::WindowSplit:
        m_splitMove->Start();
        return true;
    case CommandId::NextPane:
    case CommandId::PrevPane:
        // With two panes the next and the previous pane are both the other one.
        if (m_slipActive || m_slip == nullptr)
        {
            ActivatePane(false);
            m_overview->TakeFocus();
        }
        else
        {
            ActivatePane(true);
            m_slip->TakeFocus();
        }
        return true;
    case CommandId::Help:
        OpenHelp();
        return true;
    default:
        return m_library != nullptr && m_library->ExecuteCommand(id);
    }
}

// ---- Panes --------------------------------------------------------------------------------------------

CPaneView* CMainFrame::CreateSlip(SlipKind kind)
{
    CPaneView* slip = nullptr;
    if (kind == SlipKind::Meeting)
        slip = new CMeetingSlip(m_doc, m_user, nullptr);
    else if (kind == SlipKind::Agenda)
        slip = new CAgendaSlip(m_doc, m_user, nullptr);
    else
        slip = new CActionSlip(m_doc, m_user, nullptr);
    slip->setMinimumWidth(2);
    connect(slip, &CPaneView::commandStatesChanged, this, &CMainFrame::ScheduleCommandStates);
    return slip;
}

void CMainFrame::AttachDocument(ISettingsStore& settings)
{
    m_attached = true;
    m_doc.UpdateAllViews(HINT_RELOAD);
    const int total = m_splitter->width() - m_splitter->handleWidth();
    int width = settings.Read(Settings::OVERVIEW_PANE_WIDTH);
    if (width <= 0)
        width = std::clamp(m_overview->LabelsWidth(), OVERVIEW_WIDTH, std::max(OVERVIEW_WIDTH, total / 3));
    width = std::clamp(width, 2, std::max(2, total - 2));
    m_splitter->setSizes({width, std::max(2, total - width)});
    // The width the user gives the outline is the one it starts with next time.
    const auto remember = [this, &settings]
    { settings.Write(Settings::OVERVIEW_PANE_WIDTH, m_splitter->sizes().value(0)); };
    connect(m_splitter, &QSplitter::splitterMoved, this, remember);
    connect(m_splitMove, &CSplitterKeyboardMove::moved, this, remember);
    m_agendaTimer->RememberIn(settings);
    m_library = new CLibraryWindows(*this, m_doc, settings);
    m_library->Start();
    ScheduleCommandStates();
}

void CMainFrame::DiscussionsWaiting()
{
    m_readAheadTimer->start(READ_AHEAD_WAIT_MS);
}

void CMainFrame::ActivatePane(bool slip)
{
    m_slipActive = slip && m_slip != nullptr;
    ScheduleCommandStates();
}

void CMainFrame::ShowSlip(SlipKind kind, bool activate)
{
    // Taking the focus away from the old slip lets it finish its edit before it goes.
    ActivatePane(false);
    m_overview->TakeFocus();
    CPaneView* old = m_slip;
    m_slip = CreateSlip(kind);
    // The new slip takes the old one's place, so the overview keeps the width the user gave it.
    m_splitter->replaceWidget(1, m_slip);
    delete old;
    m_overview->TakeFocus();
    if (activate)
    {
        ActivatePane(true);
        m_slip->TakeFocus();
    }
}

void CMainFrame::UpdateTitle(const std::string& title, bool modified)
{
    QString name = QString::fromStdString(title);
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")); // a literal "[*]" in a file name
    // "weekly.met* — Quorvane": the desktop's usual order, the mark shown while there are changes.
    setWindowTitle(name + QStringLiteral("[*] \u2014 ") + QString::fromLatin1(APP_TITLE));
    setWindowModified(modified);
    // Saved, opened afresh or given up: the automatic save holds nothing the file lacks.
    if (m_attached && !modified)
        m_autoSave.Remove();
    ScheduleCommandStates();
}

Result CMainFrame::ExportPdf(const std::string& rtf, const std::string& title, const std::string& path)
{
    const CWaitCursor wait(m_user);
    return WriteMinutesPdf(QByteArrayView(rtf.data(), static_cast<qsizetype>(rtf.size())),
                           QString::fromStdString(title), path);
}

Result CMainFrame::ExportMinutes(const std::string& rtf, MinutesFormat format, const std::string& title,
                                 const std::string& path)
{
    const CWaitCursor wait(m_user);
    return CMinutesFormats::Write(QByteArrayView(rtf.data(), static_cast<qsizetype>(rtf.size())), format,
                                  QString::fromStdString(title), path);
}

void CMainFrame::PrintMinutes(const std::string& rtf, bool preview)
{
    QTextDocument document;
    if (!CRtfReader::Read(QByteArrayView(rtf.data(), static_cast<qsizetype>(rtf.size())), document))
    {
        m_user.ShowMessage("The minutes could not be prepared for printing.\n" + SystemReason(ENOMEM),
                           APP_TITLE, MessageIcon::Warning, IUserInteraction::Buttons::Ok);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    printer.setDocName(QString::fromStdString(m_doc.GetTitle()));
    // The layout measures the page it is given, so it is made for the printer as the user set it up. Qt's
    // preview shows no page before it has them all, so long minutes show their progress, which the user
    // may cancel: the preview then shows the pages made so far, and a print job is dropped.
    const auto print = [this, &document](QPrinter* target, QWidget* owner, bool isJob)
    {
        // Laying the whole text out comes first and cannot show how far it is.
        const CPrintLayout layout = [&]
        {
            const CWaitCursor wait(m_user);
            return CPrintLayout(document, *target);
        }();
        QProgressDialog progress(QStringLiteral("Preparing the pages..."), QStringLiteral("Cancel"), 0,
                                 layout.PageCount(), owner);
        progress.setObjectName(QStringLiteral("printProgress"));
        progress.setWindowTitle(QString::fromLatin1(APP_TITLE));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(m_printProgressDelay);
        const bool printed = layout.Print(*target,
                                          [&progress](int page)
                                          {
                                              progress.setValue(page - 1);
                                              return !progress.wasCanceled();
                                          });
        if (printed || !isJob)
            return;
        target->abort();
        if (!progress.wasCanceled())
            m_user.ShowMessage("The minutes could not be printed.", APP_TITLE, MessageIcon::Warning,
                               IUserInteraction::Buttons::Ok);
    };
    if (preview)
    {
        QPrintPreviewDialog dialog(&printer, this);
        dialog.setObjectName(QStringLiteral("printPreview"));
        connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
                [&print, &dialog](QPrinter* target) { print(target, &dialog, false); });
        dialog.exec();
        return;
    }
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("print"));
    if (dialog.exec() == QDialog::Accepted)
        print(&printer, this, true);
}

void CMainFrame::RequestClose()
{
    close();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (!m_doc.CanClose())
    {
        event->ignore();
        return;
    }
    m_autoSave.Remove();
    event->accept();
}

// ---- Timer, help, dropped files -----------------------------------------------------------------------

bool CMainFrame::InCommandOrDialog() const
{
    return m_commandDepth > 0 || QApplication::activeModalWidget() != nullptr ||
           QApplication::activePopupWidget() != nullptr;
}

void CMainFrame::OnAutoSaveTimer()
{
    if (!m_attached)
        return;
    // Saving in the middle of a command or a dialog could catch the meeting half changed: wait for it.
    if (InCommandOrDialog())
    {
        QTimer::singleShot(1000, this, &CMainFrame::OnAutoSaveTimer);
        return;
    }
    m_autoSave.Save();
}

void CMainFrame::OnReadAheadTimer()
{
    // The window comes first, and a command or dialog in progress is not interrupted; meanwhile a
    // discussion that is needed is read on the spot.
    if (!m_attached || windowHandle() == nullptr || !windowHandle()->isExposed() || InCommandOrDialog())
    {
        m_readAheadTimer->setInterval(READ_AHEAD_WAIT_MS);
        return;
    }
    // A slice at a time, so typing and clicking go on between them.
    m_readAheadTimer->setInterval(0);
    if (!m_doc.ReadDiscussionsAhead(READ_AHEAD_BYTES))
        m_readAheadTimer->stop();
}

void CMainFrame::OpenHelp()
{
    // The page travels inside the program and is handed to the browser as a file of the user's own.
    if (m_helpFolder == nullptr)
        m_helpFolder = std::make_unique<QTemporaryDir>();
    const QString page = m_helpFolder->filePath(QStringLiteral("quorvane-help.html"));
    if (!QFile::exists(page))
        QFile::copy(QStringLiteral(":/help/index.html"), page);
    if (!m_helpFolder->isValid() || !QDesktopServices::openUrl(QUrl::fromLocalFile(page)))
        m_user.ShowMessage("The help page could not be opened.", APP_TITLE, MessageIcon::Warning,
                           IUserInteraction::Buttons::Ok);
}

void CMainFrame::AcceptFileDrops()
{
    if (acceptDrops())
        return;
    setAcceptDrops(true);
    // Files dropped anywhere on the window, a text field included, are opened rather than pasted.
    qApp->installEventFilter(this);
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != this)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const QStringList paths = LocalFiles(drop->mimeData());
    if (paths.isEmpty())
        return false;
    drop->acceptProposedAction();
    if (type == QEvent::Drop)
    {
        activateWindow();
        raise();
        // Opened after the drop has ended, so a save prompt does not hold up the program it came from.
        QTimer::singleShot(0, this, [this, paths] { OpenDroppedFiles(paths); });
    }
    return true;
}

void CMainFrame::OpenDroppedFiles(const QStringList& paths)
{
    for (const QString& path : paths)
        m_doc.OpenMeetingFile(path.toStdString());
}
} // namespace quorvane
