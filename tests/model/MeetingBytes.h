#pragma once

#include "PipeBuffer.h"
#include "model/CMeeting.h"
#include "model/CMinutesArchive.h"

#include <istream>
#include <sstream>
#include <string>

namespace quorvane
{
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

    // From a stream that can seek, like a file, or from one that cannot, like a pipe.
    static Result Load(CMeeting& meeting, const std::string& bytes, bool piped = false)
    {
        std::istringstream file(bytes);
        PipeBuffer pipe(bytes);
        std::istream in(piped ? static_cast<std::streambuf*>(&pipe) : file.rdbuf());
        CMinutesArchive archive(in);
        return meeting.Load(archive);
    }
};
} // namespace quorvane
