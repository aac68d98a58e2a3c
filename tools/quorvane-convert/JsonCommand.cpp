#include "JsonCommand.h"

#include "ConvertFailure.h"
#include "MeetingFile.h"
#include "MeetingJson.h"
#include "model/CMeeting.h"

#include <cerrno>
#include <iostream>

quorvane::Result JsonCommand::Run(const CommandLine& line)
{
    const quorvane::ResultOf<MeetingFile> file = MeetingFile::Read(line.Positional(0));
    if (!file)
        return file.Outcome();
    MeetingJson::Write(*file.Value().meeting, file.Value().version, std::cout);
    std::cout.flush();
    if (!std::cout)
        return quorvane::ConvertFailure(quorvane::FailureKind::CannotWrite, "Cannot write to standard output",
                                        quorvane::SystemReason(errno));
    return {};
}
