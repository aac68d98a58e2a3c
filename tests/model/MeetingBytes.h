#pragma once

#include "model/CMeeting.h"
#include "model/CMinutesArchive.h"

#include <sstream>
#include <string>

// Saves a meeting to bytes and loads one from bytes, through the meeting file writer and reader.
class MeetingBytes
{
public:
    static std::string Save(const CMeeting& meeting)
    {
        std::ostringstream out;
        CMinutesArchive archive(out);
        meeting.Save(archive);
        return out.str();
    }

    static quorvane::Result Load(CMeeting& meeting, const std::string& bytes)
    {
        std::istringstream in(bytes);
        CMinutesArchive archive(in);
        return meeting.Load(archive);
    }
};
