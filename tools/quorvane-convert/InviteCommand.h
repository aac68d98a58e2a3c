#pragma once

#include "CommandLine.h"
#include "model/Result.h"

namespace quorvane
{
// quorvane-convert invite MEETING OUTDIR: the meeting request that "Invite Attendees" sends, with the
// agenda attached, written as invite.ics and invite.eml.
class InviteCommand
{
public:
    static Result Run(const CommandLine& line);
};
} // namespace quorvane
