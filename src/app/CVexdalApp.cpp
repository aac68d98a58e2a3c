#include "app/CVexdalApp.h"
#include "document/AppTitle.h"

#include "app/CAutoSaveRecovery.h"
#include "document/CVexdalDoc.h"
#include "document/IMinutesView.h"
#include "document/IUserInteraction.h"
#include "messaging/CBridgeApplication.h"
#include "messaging/CMailHandOff.h"
#include "messaging/COutlookAutomation.h"
#include "messaging/RunProgram.h"
#include "ui/AppId.h"
#include "ui/dialogs/CAboutDlg.h"
#include "ui/dialogs/CSendingProgress.h"
#include "ui/frame/CMainFrame.h"

#include <QApplication>
#include <QTimer>

CVexdalApp::CVexdalApp(quorvane::ISettingsStore& settings, quorvane::ITempFolder& tempFolder,
                       quorvane::IUserInteraction& user)
    : m_settings(settings), m_tempFolder(tempFolder), m_user(user), m_autoSaveFiles(tempFolder),
      // The calendar and task automation is the in-process calendar bridge, made on first use.
      m_automationServices{settings, user, tempFolder,
                           [this]
                           {
                               quorvane::CMessagingConfig config =
                                   quorvane::CMessagingConfig::Read(m_settings);
                               config.savedToOutbox = [this, folder = config.outboxFolder](const std::string&)
                               { OfferOutbox(folder); };
                               config.sendingProgress =
                                   std::make_shared<CSendingProgress>([this] { return m_frame.get(); });
                               return quorvane::CBridgeApplication::Start(config);
                           }}
{
}

CVexdalApp::~CVexdalApp()
{
    quorvane::SetAutomationServices(nullptr);
    // The mail program had the whole run to read the attachments.
    quorvane::CMailHandOff::RemoveAttachments(m_tempFolder, false);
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
    QCoreApplication::setOrganizationName(QString::fromLatin1(COMPANY));
    QCoreApplication::setApplicationName(QString::fromLatin1(quorvane::APP_TITLE));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.5"));
    QGuiApplication::setApplicationDisplayName(QString::fromLatin1(quorvane::APP_TITLE));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(quorvane::APP_ID));

    quorvane::SetAutomationServices(&m_automationServices);
    quorvane::CMailHandOff::RemoveAttachments(m_tempFolder, true);

    m_doc = std::make_unique<CVexdalDoc>(m_settings, m_user, m_tempFolder);
    m_frame = std::make_unique<CMainFrame>(*m_doc, m_user, *this, m_autoSaveFiles);

    // The meeting file type is known to the desktop through the installed desktop entry and MIME type.
    // A file that cannot be read is reported by the open path, and the program starts all the same.
    if (const std::optional<std::string> path = DocumentPath(arguments))
        m_doc->OpenMeetingFile(*path);
    else
        m_doc->StartNewDocument();

    m_frame->show();
    m_frame->raise();
    m_frame->activateWindow();
    m_frame->AttachDocument();
    CAutoSaveRecovery(*m_doc, m_user, m_autoSaveFiles).Offer(m_frame.get());
    m_frame->activateWindow(); // back from the recovery question, if there was one
    m_frame->AcceptFileDrops();
    return true;
}

std::optional<quorvane::CommandState> CVexdalApp::QueryCommand(quorvane::CommandId id) const
{
    if (id == quorvane::CommandId::AppAbout)
        return quorvane::CommandState{};
    // Mail goes through the desktop's mail composer, offered when there is one to call.
    if (id == quorvane::CommandId::FileSend && quorvane::CMailHandOff::Available())
        return quorvane::CommandState{};
    return std::nullopt;
}

bool CVexdalApp::ExecuteCommand(quorvane::CommandId id)
{
    if (id == quorvane::CommandId::FileSend)
    {
        SendMail();
        return true;
    }
    if (id != quorvane::CommandId::AppAbout)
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
                                   quorvane::APP_TITLE, quorvane::MessageIcon::Question,
                                   quorvane::IUserInteraction::Buttons::YesNo) ==
                quorvane::IUserInteraction::Answer::Yes)
                quorvane::RunProgram({"xdg-open", folder});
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
    const quorvane::Result sent =
        quorvane::CMailHandOff::SendMinutes(*m_doc->GetMeeting(), m_settings, m_tempFolder, m_user);
    if (m_frame)
        m_frame->setEnabled(true);
    if (!sent)
        m_user.ShowFailure(sent.GetFailure());
    else if (m_frame)
        m_frame->ShowStatusMessage(QStringLiteral("The mail program was opened with the minutes attached."));
}
