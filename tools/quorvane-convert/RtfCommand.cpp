#include "RtfCommand.h"

#include "ConvertFailure.h"
#include "MeetingFile.h"
#include "document/CMinutesExport.h"
#include "model/CMeeting.h"
#include "platform/CQSettingsStore.h"

quorvane::Result RtfCommand::Run(const std::vector<std::string>& args)
{
    std::vector<std::string> paths;
    bool pageMarkers = false;
    for (const std::string& arg : args)
    {
        if (arg == "--page-markers")
            pageMarkers = true;
        else if (arg.starts_with("--"))
            return quorvane::ConvertFailure(quorvane::FailureKind::Invalid, "Unknown option '" + arg + "'");
        else
            paths.push_back(arg);
    }
    if (paths.size() != 2)
        return quorvane::ConvertFailure(quorvane::FailureKind::Invalid,
                                        "usage: quorvane-convert rtf MEETING OUT.rtf [--page-markers]");

    const quorvane::ResultOf<MeetingFile> file = MeetingFile::Read(paths[0]);
    if (!file)
        return file.Outcome();
    const quorvane::CQSettingsStore settings;
    return quorvane::CMinutesExport(settings).ToFile(*file.Value().meeting, paths[1], pageMarkers);
}
