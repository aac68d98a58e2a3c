#include "RtfCommand.h"

#include "ConvertError.h"
#include "MeetingFile.h"
#include "document/ExportFont.h"
#include "export/CRtfExporter.h"
#include "model/CMeeting.h"
#include "platform/CQSettingsStore.h"

void RtfCommand::Run(const std::vector<std::string>& args)
{
    std::vector<std::string> paths;
    bool pageMarkers = false;
    for (const std::string& arg : args)
    {
        if (arg == "--page-markers")
            pageMarkers = true;
        else if (arg.starts_with("--"))
            throw ConvertError(ConvertError::USAGE, "Unknown option '" + arg + "'");
        else
            paths.push_back(arg);
    }
    if (paths.size() != 2)
        throw ConvertError(ConvertError::USAGE,
                           "usage: quorvane-convert rtf MEETING OUT.rtf [--page-markers]");

    const MeetingFile::Loaded loaded = MeetingFile::Read(paths[0]);
    const CQSettingsStore settings;
    const ExportFont font = ExportFont::Read(settings);
    // The exporter has already shown its own message when it fails.
    if (!CRtfExporter(*loaded.meeting, pageMarkers, font.faceName, font.charSet).Convert(paths[1]))
        throw ConvertError(ConvertError::CANNOT_WRITE, "Cannot write '" + paths[1] + "'");
}
