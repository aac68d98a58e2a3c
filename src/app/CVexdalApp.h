#pragma once

#include "calendar/COutlookAutomation.h"
#include "document/ICommandTarget.h"
#include "platform/qt/CFileWatch.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <string>

namespace quorvane
{
class CMainFrame;
class CShellOpenService;
class CVexdalDoc;
class CAutoSave;
class ISettingsStore;
class ITempFolder;
class IUserInteraction;

// Brings the program up: the one document, the main window, the meeting named on the command line (or
// else the last one), the window shown with the document attached, automatic saves left with unsaved
// changes offered for recovery, and files dropped on the window accepted. It also answers About.
class CVexdalApp : public ICommandTarget
{
public:
    static constexpr const char* COMPANY = "Fettlewood";

    CVexdalApp(ISettingsStore& settings, ITempFolder& tempFolder, IUserInteraction& user);
    // runtimeFolder: the user's private folder where running copies listen for a later start.
    CVexdalApp(ISettingsStore& settings, ITempFolder& tempFolder, ITempFolder& runtimeFolder,
               IUserInteraction& user);
    ~CVexdalApp() override;
    CVexdalApp(const CVexdalApp&) = delete;
    CVexdalApp& operator=(const CVexdalApp&) = delete;

    // The arguments are those after the program's name. False when the program cannot run, or need not:
    // another running copy of the user's has the meeting open and brought its window forward.
    bool InitInstance(const QStringList& arguments);
    bool HandedOver() const { return m_handedOver; }

    // There are no options: every argument is a piece of one path, joined with one blank, so a path the
    // shell split at its blanks comes back whole. Nothing when there are no arguments.
    static std::optional<std::string> DocumentPath(const QStringList& arguments);

    CVexdalDoc& Document() const { return *m_doc; }
    CMainFrame* MainFrame() const { return m_frame.get(); }

    std::optional<CommandState> QueryCommand(CommandId id) const override;
    bool ExecuteCommand(CommandId id) override;

private:
    // "Sen&d...": the minutes to the desktop's mail composer, addressed to the attendees.
    void SendMail();
    // After a command whose requests went into the outbox: offers to open it.
    void OfferOutbox(const std::string& folder);
    // A later start asks to open path: shows the window when it has that file open.
    bool ShowIfOpen(const QString& path);

    ISettingsStore& m_settings;
    ITempFolder& m_tempFolder;
    ITempFolder& m_runtimeFolder;
    IUserInteraction& m_user;
    CFileWatch m_fileWatch;
    // What the calendar and task automation is made with; registered for the program's whole life, as the
    // slips ask for it whenever they need it.
    AutomationServices m_automationServices;
    std::unique_ptr<CVexdalDoc> m_doc;
    std::unique_ptr<CAutoSave> m_autoSave;
    std::unique_ptr<CMainFrame> m_frame; // destroyed before the document it shows
    std::unique_ptr<CShellOpenService> m_shellOpen;
    bool m_outboxOffered = false;
    bool m_handedOver = false;
};
} // namespace quorvane
