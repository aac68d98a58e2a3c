#include "document/CMeetingFile.h"

#include "model/CMeeting.h"
#include "model/CMinutesArchive.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

CMeetingFile::ReadResult CMeetingFile::Read(const std::string& path, CMeeting& meeting,
                                            std::string& openFailure, int* version)
{
    struct stat info = {};
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    {
        openFailure = OpenFailureMessage(path, EISDIR);
        return ReadResult::CannotOpen;
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
    {
        openFailure = OpenFailureMessage(path, errno != 0 ? errno : ENOENT);
        return ReadResult::CannotOpen;
    }
    CMinutesArchive archive(in);
    const CMeeting::LoadResult loaded = meeting.TryLoad(archive);
    if (version != nullptr)
        *version = archive.GetVersion();
    switch (loaded)
    {
    case CMeeting::LoadResult::Loaded:
        return ReadResult::Loaded;
    case CMeeting::LoadResult::Foreign:
        return ReadResult::Foreign;
    case CMeeting::LoadResult::Corrupted:
        break;
    }
    return ReadResult::Corrupted;
}

quorvane::Result CMeetingFile::Write(const std::string& path, const CMeeting& meeting,
                                     CAtomicFileWriter::Links links,
                                     const CAtomicFileWriter::StreamWrapper& wrap)
{
    return CAtomicFileWriter::Write(
        path, links,
        [&meeting](std::ostream& out)
        {
            CMinutesArchive archive(out);
            meeting.Save(archive);
            archive.Flush();
        },
        wrap);
}

std::string CMeetingFile::OpenFailureMessage(const std::string& path, int error)
{
    if (error == ENOENT)
        return path + " was not found.";
    return "Cannot open " + path + ".\n" + std::strerror(error) + ".";
}
