#include "RequestRun.h"

#include "ConvertFailure.h"
#include "MeetingFile.h"
#include "messaging/CBridgeApplication.h"
#include "messaging/CMessagingConfig.h"
#include "model/CMeeting.h"

RequestRun::RequestRun(const std::string& outputFolder) : m_user(m_runSettings, {})
{
    quorvane::CMessagingConfig config = quorvane::CMessagingConfig::Read(m_userSettings);
    config.directSending = false;
    config.outboxFolder = outputFolder;
    m_automation = std::make_unique<COutlookAutomation>(
        quorvane::AutomationServices{m_runSettings, m_user, m_tempFolder,
                                     [config] { return quorvane::CBridgeApplication::Start(config); }});
}

quorvane::ResultOf<std::unique_ptr<CMeeting>> RequestRun::ReadMeeting(const std::vector<std::string>& args,
                                                                      const char* usage)
{
    if (args.size() != 2 || args[0].starts_with("--") || args[1].starts_with("--"))
        return quorvane::ConvertFailure(quorvane::FailureKind::Invalid, usage);
    quorvane::ResultOf<MeetingFile> file = MeetingFile::Read(args[0]);
    if (!file)
        return file.GetFailure();
    return std::move(std::move(file).Value().meeting);
}
