#include "JsonCommand.h"

#include "ConvertError.h"
#include "MeetingFile.h"
#include "MeetingJson.h"
#include "model/CMeeting.h"

#include <iostream>

void JsonCommand::Run(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        throw ConvertError(ConvertError::USAGE, "usage: quorvane-convert json MEETING");
    const MeetingFile::Loaded loaded = MeetingFile::Read(args[0]);
    MeetingJson::Write(*loaded.meeting, loaded.version, std::cout);
    std::cout.flush();
    if (!std::cout)
        throw ConvertError(ConvertError::CANNOT_WRITE, "Cannot write to standard output");
}
