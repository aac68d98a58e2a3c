#include "JsonCommand.h"

#include "AddressSpace.h"
#include "ConvertFailure.h"
#include "MeetingFile.h"
#include "MeetingJson.h"
#include "model/CMeeting.h"

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <sstream>

namespace quorvane
{
Result JsonCommand::Run(const CommandLine& line)
{
    const ResultOf<MeetingFile> file = MeetingFile::Read(line.Positional(0));
    if (!file)
        return file.Outcome();
    std::error_code noSize;
    const std::uintmax_t fileBytes = std::filesystem::file_size(line.Positional(0), noSize);
    if (!noSize && !AddressSpace::Available(AddressSpace::JsonNeed(fileBytes)))
        return OutOfMemory();
    // Printed only once it is whole: running out of memory half-way prints nothing.
    std::ostringstream json;
    MeetingJson::Write(*file.Value().meeting, file.Value().version, json);
    // A string stream fails only when its buffer cannot grow.
    if (!json)
        return OutOfMemory();
    std::cout << json.view();
    std::cout.flush();
    if (!std::cout)
        return ConvertFailure(FailureKind::CannotWrite, "Cannot write to standard output",
                              SystemReason(errno));
    return {};
}
} // namespace quorvane
