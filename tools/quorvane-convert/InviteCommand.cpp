/*
 * Reads the meeting first, so an unreadable one ends the command before the request run is set up;
 * what happened while inviting is collected by the run and returned from it.
 */
#include "InviteCommand.h"

#include "RequestRun.h"
#include "calendar/MeetingRequests.h"
#include "model/CMeeting.h"

namespace quorvane
{
Result InviteCommand::Run(const CommandLine& line)
{
    const ResultOf<std::unique_ptr<CMeeting>> meeting = RequestRun::ReadMeeting(line.Positional(0));
    if (!meeting)
        return meeting.Outcome();
    RequestRun run(line.Positional(1));
    InviteWithAgenda(run.Automation(), *meeting.Value(), line.Positional(0), run.UserSettings(),
                     run.TempFolder(), run.User());
    return run.Outcome();
}
} // namespace quorvane
