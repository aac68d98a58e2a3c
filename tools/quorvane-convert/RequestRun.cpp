/*
 * Sets up the automation object with the user's messaging configuration, changed in a copy so that
 * requests go to the output folder; the user's settings stay as they are.
 */
#include "RequestRun.h"

#include "MeetingFile.h"
#include "calendar/CCalendarService.h"
#include "calendar/CMessagingConfig.h"
#include "model/CMeeting.h"

namespace quorvane
{
RequestRun::RequestRun(const std::string& outputFolder) : m_user(m_runSettings, {})
{
    CMessagingConfig config = CMessagingConfig::Read(m_userSettings);
    config.directSending = false;
    config.outboxFolder = outputFolder;
    // The factory holds config by value because it outlives this constructor.
    m_automation = std::make_unique<COutlookAutomation>(
        AutomationServices{m_runSettings, m_user, m_tempFolder,
                           [config] { return std::make_unique<CCalendarService>(config); }});
}

ResultOf<std::unique_ptr<CMeeting>> RequestRun::ReadMeeting(const std::string& path)
{
    ResultOf<MeetingFile> file = MeetingFile::Read(path);
    if (!file)
        return file.GetFailure();
    return std::move(std::move(file).Value().meeting);
}
} // namespace quorvane
