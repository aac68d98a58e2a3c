#pragma once

#include "model/Result.h"

#include <string>
#include <vector>

// quorvane-convert invite MEETING OUTDIR: the meeting request that "Invite Attendees" sends, with the
// agenda attached, written as invite.ics and invite.eml.
class InviteCommand
{
public:
    static quorvane::Result Run(const std::vector<std::string>& args);
};
