#include "MeetingFile.h"

#include "document/CMeetingFile.h"
#include "model/CMeeting.h"

quorvane::ResultOf<MeetingFile> MeetingFile::Read(const std::string& path)
{
    MeetingFile file{std::make_unique<CMeeting>(), 3};
    const quorvane::Result read = quorvane::CMeetingFile::Read(path, *file.meeting, &file.version);
    if (!read)
        return read.GetFailure();
    return file;
}
