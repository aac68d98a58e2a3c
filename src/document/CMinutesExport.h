#pragma once

#include "model/Result.h"

#include <string>

namespace quorvane
{
class CMeeting;
class ISettingsStore;
class ITempFolder;

// The minutes of a meeting as the RTF export writes them, in the export font of the settings (read each
// time, as the Export Font command stored it last): into a file, or into memory for printing.
class CMinutesExport
{
public:
    explicit CMinutesExport(const ISettingsStore& settings);

    // Writes the minutes to path; with page markers, a marker paragraph stands at every page break.
    Result ToFile(const CMeeting& meeting, const std::string& path, bool pageMarkers) const;

    // The minutes with page markers, as printing lays them out. The export only writes files, so they go
    // through a uniquely named "mgr" file in the private temporary folder, which is gone again on return.
    ResultOf<std::string> ForPrinting(const CMeeting& meeting, ITempFolder& tempFolder) const;
    // The minutes as the RTF export writes them, to be converted to another format; through the same kind
    // of temporary file.
    ResultOf<std::string> ForConversion(const CMeeting& meeting, ITempFolder& tempFolder) const;

private:
    ResultOf<std::string> InMemory(const CMeeting& meeting, ITempFolder& tempFolder, bool pageMarkers,
                                   const std::string& failureText) const;

    const ISettingsStore& m_settings;
};
} // namespace quorvane
