#pragma once

#include "document/FileStamp.h"
#include "model/Result.h"
#include "platform/CAtomicFileWriter.h"

#include <fstream>
#include <string>

namespace quorvane
{
class CMeeting;

// Reading and writing whole meeting files, with the texts the user sees when a file cannot be opened or
// written.
class CMeetingFile
{
public:
    // Opens a file for reading. A folder is no file, though the system lets it be opened.
    static ResultOf<std::ifstream> OpenForReading(const std::string& path);
    // The whole content of a file.
    static ResultOf<std::string> ReadAll(const std::string& path);

    // Reads path into meeting, which should be a fresh one: a damaged file leaves it empty and dated now,
    // any other failure leaves it as it was. version, when given, receives the format version the file
    // was read as.
    static Result Read(const std::string& path, CMeeting& meeting, int* version = nullptr);
    // Reads path into meeting as Read does, for a meeting that stays open while another program may change
    // its file: the file is copied into an unnamed file in the private folder copyFolder and read from
    // there, so the discussions left to be read later stay as they were opened. When no copy can be made
    // (no folder, no room) every discussion is read at once. stamp receives the file as it was read, with
    // the digest of its content.
    static Result ReadPrivateCopy(const std::string& path, CMeeting& meeting, const std::string& copyFolder,
                                  FileStamp& stamp);

    // Writes the meeting to path atomically; on failure the old file is untouched.
    static Result Write(const std::string& path, const CMeeting& meeting, CAtomicFileWriter::Links links,
                        const CAtomicFileWriter::StreamWrapper& wrap = {});
};
} // namespace quorvane
