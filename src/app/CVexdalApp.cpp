#include "app/CVexdalApp.h"
#include "document/AppTitle.h"

#include "app/CShellOpenService.h"
#include "calendar/CCalendarService.h"
#include "calendar/COutlookAutomation.h"
#include "document/CAutoSave.h"
#include "document/CMeetingLock.h"
#include "document/CVexdalDoc.h"
#include "document/IMinutesView.h"
#include "document/IUserInteraction.h"
#include "mail/CMailHandOff.h"
#include "platform/ITempFolder.h"
#include "platform/RunProgram.h"
#include "ui/AppId.h"
#include "ui/dialogs/AskAboutAutoSave.h"
#include "ui/dialogs/CAboutDlg.h"
#include "ui/dialogs/CSendingProgress.h"
#include "ui/frame/CMainFrame.h"

#include "Version.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <csignal>
#include <filesystem>

namespace quorvane
{
CVexdalApp::CVexdalApp(ISettingsStore& settings, ITempFolder& tempFolder, IUserInteraction& user)
    : CVexdalApp(settings, tempFolder, tempFolder, user)
{
}

CVexdalApp::CVexdalApp(ISettingsStore& settings, ITempFolder& tempFolder, ITempFolder& runtimeFolder,
                       IUserInteraction& user)
    : m_settings(settings), m_tempFolder(tempFolder), m_runtimeFolder(runtimeFolder), m_user(user),
      // The calendar and task automation is the in-process calendar bridge, made on first use.
      m_automationServices{settings, user, tempFolder,
                           [this]
                           {
                               CMessagingConfig config = CMessagingConfig::Read(m_settings);
                               config.savedToOutbox = [this, folder = config.outboxFolder](const std::string&)
                               { OfferOutbox(folder); };
                               config.sendingProgress =
                                   std::make_shared<CSendingProgress>([this] { return m_frame.get(); });
                               return std::make_unique<CCalendarService>(std::move(config));
                           }}
{
}

CVexdalApp::~CVexdalApp()
{
    SetAutomationServices(nullptr);
    // The mail program had the whole run to read the attachments.
    CMailHandOff::RemoveAttachments(m_tempFolder, false);
}

std::optional<std::string> CVexdalApp::DocumentPath(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return std::nullopt;
    return arguments.join(QLatin1Char(' ')).toStdString();
}

bool CVexdalApp::InitInstance(const QStringList& arguments)
{
    // Qt brings its own controls, rich text and printing: nothing has to be loaded before the window.
    // Beyond a file size limit (ulimit -f) a save fails with its reason instead of ending the program, so
    // the old file is kept and the user is told why.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication::setOrganizationName(QString::fromLatin1(COMPANY));
    QCoreApplication::setApplicationName(QString::fromLatin1(APP_TITLE));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(VERSION));
    QGuiApplication::setApplicationDisplayName(QString::fromLatin1(APP_TITLE));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(APP_ID));

    const ResultOf<std::string> runtime = m_runtimeFolder.Path();
    const QString runtimeFolder = runtime ? QString::fromStdString(runtime.Value()) : QString();
    const std::optional<std::string> path = DocumentPath(arguments);
    // The meeting is open in another running copy of the user's on this host: that window comes forward.
    if (path)
    {
        const std::optional<CMeetingLock::Holder> holder = CMeetingLock::OtherHolder(*path);
        const CMeetingLock::Holder self = CMeetingLock::Self();
        if (holder && holder->user == self.user && holder->host == self.host &&
            CShellOpenService::AskToShow(runtimeFolder, holder->pid,
                                         QFileInfo(QString::fromStdString(*path)).absoluteFilePath()))
        {
            m_handedOver = true;
            return false;
        }
    }

    SetAutomationServices(&m_automationServices);
    CMailHandOff::RemoveAttachments(m_tempFolder, true);

    m_doc = std::make_unique<CVexdalDoc>(m_settings, m_user, m_tempFolder);
    m_doc->SetFileWatch(&m_fileWatch);
    m_autoSave = std::make_unique<CAutoSave>(*m_doc, m_user, m_tempFolder);
    m_frame = std::make_unique<CMainFrame>(*m_doc, m_user, *this, *m_autoSave);

    // The meeting file type is known to the desktop through the installed desktop entry and MIME type.
    // A file that cannot be read is reported by the open path, and the program starts all the same.
    if (path)
        m_doc->OpenMeetingFile(*path);
    else
        m_doc->StartNewDocument();

    m_frame->show();
    m_frame->raise();
    m_frame->activateWindow();
    m_frame->AttachDocument(m_settings);
    m_autoSave->OfferRecovery([this](const CAutoSave::Copy& copy)
                              { return AskAboutAutoSave(copy, m_frame.get()); });
    m_frame->activateWindow(); // back from the recovery question, if there was one
    m_frame->AcceptFileDrops();
    m_shellOpen = std::make_unique<CShellOpenService>(runtimeFolder, [this](const QString& asked)
                                                      { return ShowIfOpen(asked); });
    m_shellOpen->Listen(); // without it, a later start asks about the lock instead
    return true;
}

bool CVexdalApp::ShowIfOpen(const QString& path)
{
    std::error_code error;
    if (m_frame == nullptr || m_doc->GetPathName().empty() ||
        !std::filesystem::equivalent(m_doc->GetPathName(), path.toStdString(), error))
        return false;
    m_frame->setWindowState((m_frame->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_frame->show();
    m_frame->raise();
    m_frame->activateWindow();
    return true;
}

std::optional<CommandState> CVexdalApp::QueryCommand(CommandId id) const
{
    if (id == CommandId::AppAbout)
        return CommandState{};
    // Mail goes through the desktop's mail composer, offered when there is one to call.
    if (id == CommandId::FileSend && CMailHandOff::Available())
        return CommandState{};
    return std::nullopt;
}

bool CVexdalApp::ExecuteCommand(CommandId id)
{
    if (id == CommandId::FileSend)
    {
        SendMail();
        return true;
    }
    if (id != CommandId::AppAbout)
        return false;
    CAboutDlg about(m_frame.get());
    about.exec();
    return true;
}

void CVexdalApp::OfferOutbox(const std::string& folder)
{
    // Once for all the requests of one command, when it is over.
    if (m_outboxOffered)
        return;
    m_outboxOffered = true;
    QTimer::singleShot(
        0, m_frame.get(),
        [this, folder]
        {
            m_outboxOffered = false;
            if (m_user.ShowMessage("Direct sending is off: the requests were kept in the outbox " + folder +
                                       ". Open the outbox?",
                                   APP_TITLE, MessageIcon::Question,
                                   IUserInteraction::Buttons::YesNo) == IUserInteraction::Answer::Yes)
                RunProgram({"xdg-open", folder});
        });
}

void CVexdalApp::SendMail()
{
    if (!m_doc || !m_doc->GetMeeting())
        return;
    m_doc->UpdateAllViews(HINT_COMMIT);
    // The composer runs to its end before the window takes input again.
    if (m_frame)
        m_frame->setEnabled(false);
    const Result sent = CMailHandOff::SendMinutes(*m_doc->GetMeeting(), m_settings, m_tempFolder, m_user);
    if (m_frame)
        m_frame->setEnabled(true);
    if (!sent)
        m_user.ShowFailure(sent.GetFailure());
    else if (m_frame)
        m_frame->ShowStatusMessage(QStringLiteral("The mail program was opened with the minutes attached."));
}
} // namespace quorvane
