/*
 * Loads a meeting file into a fresh model together with its format version, and turns the loaded
 * meeting into RTF minutes; a failure of either step goes back to the caller.
 */
#include "MeetingFile.h"

#include "document/CMeetingFile.h"
#include "document/CMinutesExport.h"
#include "model/CMeeting.h"
#include "platform/qt/CPrivateTempFolder.h"
#include "platform/qt/CQSettingsStore.h"

namespace quorvane
{
ResultOf<MeetingFile> MeetingFile::Read(const std::string& path)
{
    // The meeting is made first because the reader fills an existing object.
    MeetingFile file{std::make_unique<CMeeting>(), 3};
    const Result read = CMeetingFile::Read(path, *file.meeting, &file.version);
    if (!read)
        return read.GetFailure();
    return file;
}

ResultOf<std::string> MeetingFile::Minutes(bool forPrinting) const
{
    const CQSettingsStore settings;
    CPrivateTempFolder tempFolder;
    const CMinutesExport minutes(settings);
    return forPrinting ? minutes.ForPrinting(*meeting, tempFolder)
                       : minutes.ForConversion(*meeting, tempFolder);
}
} // namespace quorvane
