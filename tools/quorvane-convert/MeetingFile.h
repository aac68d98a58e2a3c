#pragma once

#include <memory>
#include <string>

class CMeeting;

// Reading and writing meeting files for the subcommands, with their failures as ConvertErrors.
class MeetingFile
{
public:
    struct Loaded
    {
        std::unique_ptr<CMeeting> meeting;
        int version = 3; // the format version the file was read as
    };

    // CANNOT_OPEN, FOREIGN or CORRUPTED on failure.
    static Loaded Read(const std::string& path);
    // Always format version 3, written atomically; CANNOT_WRITE on failure.
    static void Write(const CMeeting& meeting, const std::string& path);
};
