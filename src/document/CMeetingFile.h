#pragma once

#include "model/CAtomicFileWriter.h"

#include <string>

class CMeeting;

// Reading and writing whole meeting files, with the texts the user sees when a file cannot be opened or
// written.
class CMeetingFile
{
public:
    enum class ReadResult
    {
        CannotOpen, // nothing was read; openFailure holds the message for the user
        Loaded,
        Foreign,  // not a meeting file: the meeting is unchanged (the model has told the user)
        Corrupted // damaged: the meeting is an empty one dated now (the model has told the user)
    };

    // version, when given, receives the format version the file was read as.
    static ReadResult Read(const std::string& path, CMeeting& meeting, std::string& openFailure,
                           int* version = nullptr);

    // Writes the meeting to path atomically; on failure the old file is untouched and the failure's text
    // says why.
    static quorvane::Result Write(const std::string& path, const CMeeting& meeting,
                                  CAtomicFileWriter::Links links,
                                  const CAtomicFileWriter::StreamWrapper& wrap = {});

    // The message for a file that cannot be opened for reading.
    static std::string OpenFailureMessage(const std::string& path, int error);
};
