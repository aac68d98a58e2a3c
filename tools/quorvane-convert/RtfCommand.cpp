/*
 * Reads the meeting whole before the export starts, so an unreadable input returns its failure
 * with the output path untouched.
 */
#include "RtfCommand.h"

#include "MeetingFile.h"
#include "document/CMinutesExport.h"
#include "model/CMeeting.h"
#include "platform/qt/CQSettingsStore.h"

namespace quorvane
{
Result RtfCommand::Run(const CommandLine& line)
{
    const ResultOf<MeetingFile> file = MeetingFile::Read(line.Positional(0));
    if (!file)
        return file.Outcome();
    const CQSettingsStore settings;
    return CMinutesExport(settings).ToFile(*file.Value().meeting, line.Positional(1),
                                           line.Has("--page-markers"));
}
} // namespace quorvane
