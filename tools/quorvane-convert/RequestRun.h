#pragma once

#include "CommandLineUser.h"
#include "calendar/COutlookAutomation.h"
#include "document/CMemorySettingsStore.h"
#include "model/Result.h"
#include "platform/qt/CPrivateTempFolder.h"
#include "platform/qt/CQSettingsStore.h"

#include <memory>
#include <string>

class CMeeting;

// One run of the invite or tasks subcommand: the automation object over the calendar bridge, as the
// program uses it with direct sending off, except that the outbox is the output folder. The sender and
// the export font come from the user's settings, which are not written.
class RequestRun
{
public:
    explicit RequestRun(const std::string& outputFolder);

    COutlookAutomation& Automation() { return *m_automation; }
    const quorvane::CQSettingsStore& UserSettings() const { return m_userSettings; }
    quorvane::ITempFolder& TempFolder() { return m_tempFolder; }
    quorvane::IUserInteraction& User() { return m_user; }
    // Everything went well, or the first failure shown.
    quorvane::Result Outcome() const { return m_user.Outcome(); }

    static quorvane::ResultOf<std::unique_ptr<CMeeting>> ReadMeeting(const std::string& path);

private:
    quorvane::CQSettingsStore m_userSettings;
    quorvane::CMemorySettingsStore m_runSettings;
    CommandLineUser m_user;
    quorvane::CPrivateTempFolder m_tempFolder;
    std::unique_ptr<COutlookAutomation> m_automation;
};
