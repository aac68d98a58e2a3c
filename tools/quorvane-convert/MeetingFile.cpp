#include "MeetingFile.h"

#include "ConvertError.h"
#include "document/CMeetingFile.h"
#include "model/CMeeting.h"
#include "model/MessageBox.h"

MeetingFile::Loaded MeetingFile::Read(const std::string& path)
{
    // The loader reports through a message box; here its text becomes the error message.
    std::string message;
    const MessageBox::Handler previous = MessageBox::SetHandler(
        [&message](const std::string& text, const std::string&, MessageBox::Icon) { message = text; });
    Loaded loaded{std::make_unique<CMeeting>(), 3};
    const CMeetingFile::ReadResult result =
        CMeetingFile::Read(path, *loaded.meeting, message, &loaded.version);
    MessageBox::SetHandler(previous);

    switch (result)
    {
    case CMeetingFile::ReadResult::Loaded:
        return loaded;
    case CMeetingFile::ReadResult::CannotOpen:
        throw ConvertError(ConvertError::CANNOT_OPEN, message);
    case CMeetingFile::ReadResult::Foreign:
        throw ConvertError(ConvertError::FOREIGN, message);
    case CMeetingFile::ReadResult::Corrupted:
        break;
    }
    throw ConvertError(ConvertError::CORRUPTED, message);
}

void MeetingFile::Write(const CMeeting& meeting, const std::string& path)
{
    const quorvane::Result written = CMeetingFile::Write(path, meeting, CAtomicFileWriter::Links::Follow);
    if (!written)
        throw ConvertError(ConvertError::CANNOT_WRITE,
                           "Cannot write '" + path + "': " + written.GetFailure().text);
}
