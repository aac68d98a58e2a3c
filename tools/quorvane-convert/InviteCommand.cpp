#include "InviteCommand.h"

#include "RequestRun.h"
#include "document/CMinutesExport.h"
#include "messaging/MeetingRequests.h"
#include "model/CMeeting.h"

#include <filesystem>

quorvane::Result InviteCommand::Run(const std::vector<std::string>& args)
{
    const quorvane::ResultOf<std::unique_ptr<CMeeting>> meeting =
        RequestRun::ReadMeeting(args, "usage: quorvane-convert invite MEETING OUTDIR");
    if (!meeting)
        return meeting.Outcome();
    RequestRun run(args[1]);
    const quorvane::ResultOf<std::string> folder = run.TempFolder().Path();
    if (!folder)
        return folder.Outcome();
    const std::string agenda = (std::filesystem::path(folder.Value()) / "Agenda.doc").string();
    if (const quorvane::Result exported =
            CMinutesExport(run.UserSettings()).ToFile(*meeting.Value(), agenda, false);
        !exported)
        return exported;
    quorvane::InviteAttendees(run.Automation(), *meeting.Value(), agenda);
    std::error_code ignored;
    std::filesystem::remove(agenda, ignored);
    return run.Outcome();
}
