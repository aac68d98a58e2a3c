#pragma once

#include "model/Result.h"

#include <memory>
#include <string>

class CMeeting;

// A meeting file read whole for a subcommand.
class MeetingFile
{
public:
    std::unique_ptr<CMeeting> meeting;
    int version = 3; // the format version the file was read as

    static quorvane::ResultOf<MeetingFile> Read(const std::string& path);

    // The minutes as the RTF export writes them in the export font of the settings, made through the
    // private temporary folder: with page markers for printing, without them for conversion.
    quorvane::ResultOf<std::string> Minutes(bool forPrinting) const;
};
