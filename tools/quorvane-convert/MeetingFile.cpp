#include "MeetingFile.h"

#include "document/CMeetingFile.h"
#include "document/CMinutesExport.h"
#include "model/CMeeting.h"
#include "platform/qt/CPrivateTempFolder.h"
#include "platform/qt/CQSettingsStore.h"

quorvane::ResultOf<MeetingFile> MeetingFile::Read(const std::string& path)
{
    MeetingFile file{std::make_unique<CMeeting>(), 3};
    const quorvane::Result read = quorvane::CMeetingFile::Read(path, *file.meeting, &file.version);
    if (!read)
        return read.GetFailure();
    return file;
}

quorvane::ResultOf<std::string> MeetingFile::Minutes(bool forPrinting) const
{
    const quorvane::CQSettingsStore settings;
    quorvane::CPrivateTempFolder tempFolder;
    const quorvane::CMinutesExport minutes(settings);
    return forPrinting ? minutes.ForPrinting(*meeting, tempFolder)
                       : minutes.ForConversion(*meeting, tempFolder);
}
