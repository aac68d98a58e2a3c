#pragma once

#include "CommandLineUser.h"
#include "calendar/COutlookAutomation.h"
#include "document/CMemorySettingsStore.h"
#include "model/Result.h"
#include "platform/qt/CPrivateTempFolder.h"
#include "platform/qt/CQSettingsStore.h"

#include <memory>
#include <string>

namespace quorvane
{
class CMeeting;

// One run of the invite or tasks subcommand: the automation object over the calendar bridge, as the
// program uses it with direct sending off, except that the outbox is the output folder. The sender and
// the export font come from the user's settings, which are not written.
class RequestRun
{
public:
    explicit RequestRun(const std::string& outputFolder);

    COutlookAutomation& Automation() { return *m_automation; }
    const CQSettingsStore& UserSettings() const { return m_userSettings; }
    ITempFolder& TempFolder() { return m_tempFolder; }
    IUserInteraction& User() { return m_user; }
    // Everything went well, or the first failure shown.
    Result Outcome() const { return m_user.Outcome(); }

    static ResultOf<std::unique_ptr<CMeeting>> ReadMeeting(const std::string& path);

private:
    CQSettingsStore m_userSettings;
    CMemorySettingsStore m_runSettings;
    CommandLineUser m_user;
    CPrivateTempFolder m_tempFolder;
    std::unique_ptr<COutlookAutomation> m_automation;
};
} // namespace quorvane
