#pragma once

#include "model/Result.h"

#include <memory>
#include <string>

namespace quorvane
{
class CMeeting;

// A meeting file read whole for a subcommand.
class MeetingFile
{
public:
    std::unique_ptr<CMeeting> meeting;
    int version = 3; // the format version the file was read as

    static ResultOf<MeetingFile> Read(const std::string& path);

    // The minutes as the RTF export writes them in the export font of the settings, made through the
    // private temporary folder: with page markers for printing, without them for conversion.
    ResultOf<std::string> Minutes(bool forPrinting) const;
};
} // namespace quorvane
