#include "InviteCommand.h"

#include "RequestRun.h"
#include "messaging/MeetingRequests.h"
#include "model/CMeeting.h"

quorvane::Result InviteCommand::Run(const std::vector<std::string>& args)
{
    const quorvane::ResultOf<std::unique_ptr<CMeeting>> meeting =
        RequestRun::ReadMeeting(args, "usage: quorvane-convert invite MEETING OUTDIR");
    if (!meeting)
        return meeting.Outcome();
    RequestRun run(args[1]);
    quorvane::InviteWithAgenda(run.Automation(), *meeting.Value(), args[0], run.UserSettings(),
                               run.TempFolder(), run.User());
    return run.Outcome();
}
