#include "MeetingFile.h"

#include "ArchiveError.h"
#include "CMeeting.h"
#include "CMinutesArchive.h"
#include "ConvertError.h"
#include "MessageBox.h"
#include "OutputFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

MeetingFile::Loaded MeetingFile::Read(const std::string& path)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        throw ConvertError(ConvertError::CANNOT_OPEN, "Cannot open '" + path + "': " + std::strerror(EISDIR));
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ConvertError(ConvertError::CANNOT_OPEN, "Cannot open '" + path + "': " + std::strerror(errno));

    // The loader reports through a message box; here its text becomes the error message.
    std::string message;
    const MessageBox::Handler previous = MessageBox::SetHandler(
        [&message](const std::string& text, const std::string&, MessageBox::Icon) { message = text; });
    Loaded loaded{std::make_unique<CMeeting>(), 3};
    CMeeting::LoadResult result = CMeeting::LoadResult::Corrupted;
    try
    {
        CMinutesArchive archive(in);
        result = loaded.meeting->TryLoad(archive);
        loaded.version = archive.GetVersion();
    }
    catch (const ArchiveError& e)
    {
        message = e.what();
    }
    MessageBox::SetHandler(previous);

    switch (result)
    {
    case CMeeting::LoadResult::Loaded:
        return loaded;
    case CMeeting::LoadResult::Foreign:
        throw ConvertError(ConvertError::FOREIGN, message);
    case CMeeting::LoadResult::Corrupted:
        break;
    }
    throw ConvertError(ConvertError::CORRUPTED, message);
}

void MeetingFile::Write(const CMeeting& meeting, const std::string& path)
{
    try
    {
        OutputFile::Write(path,
                          [&meeting](std::ostream& out)
                          {
                              CMinutesArchive archive(out);
                              meeting.Save(archive);
                          });
    }
    catch (const ArchiveError& e)
    {
        throw ConvertError(ConvertError::CANNOT_WRITE, "Cannot write '" + path + "': " + e.what());
    }
}
