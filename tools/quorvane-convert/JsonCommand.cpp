#include "JsonCommand.h"

#include "ConvertFailure.h"
#include "MeetingFile.h"
#include "MeetingJson.h"
#include "model/CMeeting.h"

#include <cerrno>
#include <iostream>

quorvane::Result JsonCommand::Run(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return quorvane::ConvertFailure(quorvane::FailureKind::Invalid,
                                        "usage: quorvane-convert json MEETING");
    const quorvane::ResultOf<MeetingFile> file = MeetingFile::Read(args[0]);
    if (!file)
        return file.Outcome();
    MeetingJson::Write(*file.Value().meeting, file.Value().version, std::cout);
    std::cout.flush();
    if (!std::cout)
        return quorvane::ConvertFailure(quorvane::FailureKind::CannotWrite, "Cannot write to standard output",
                                        quorvane::SystemReason(errno));
    return {};
}
