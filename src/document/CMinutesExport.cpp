/*
 * Turns a meeting into RTF, written straight to a file or fetched into a string by way of a
 * temporary file. The two in-memory variants share one route and differ in the page markers and
 * the failure text.
 */
#include "document/CMinutesExport.h"

#include "document/AppTitle.h"
#include "document/CMeetingFile.h"
#include "document/ExportFont.h"
#include "export/CRtfExporter.h"
#include "platform/ITempFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace quorvane
{
CMinutesExport::CMinutesExport(const ISettingsStore& settings) : m_settings(settings) {}

Result CMinutesExport::ToFile(const CMeeting& meeting, const std::string& path, bool pageMarkers) const
{
    const ExportFont font = ExportFont::Read(m_settings);
    return CRtfExporter(meeting, pageMarkers, font.faceName, font.charSet).Convert(path);
}

ResultOf<std::string> CMinutesExport::ForPrinting(const CMeeting& meeting, ITempFolder& tempFolder) const
{
    return InMemory(meeting, tempFolder, true, "The minutes could not be prepared for printing.");
}

ResultOf<std::string> CMinutesExport::ForConversion(const CMeeting& meeting, ITempFolder& tempFolder) const
{
    return InMemory(meeting, tempFolder, false, "The minutes could not be prepared for export.");
}

ResultOf<std::string> CMinutesExport::InMemory(const CMeeting& meeting, ITempFolder& tempFolder,
                                               bool pageMarkers, const std::string& failureText) const
{
    // Trouble with the temporary folder or name is reported under the caller's text with the cause
    // as reason; a failed export or read-back is passed on as it came.
    const auto cannotExport = [&failureText](std::string reason)
    {
        return Failure{FailureKind::CannotWrite, failureText, APP_TITLE, MessageIcon::Warning,
                       std::move(reason)};
    };
    const ResultOf<std::string> folder = tempFolder.Path();
    if (!folder)
        return cannotExport(folder.GetFailure().Message());
    // mkstemp overwrites the six X in place, so path holds the real name afterwards.
    std::string path = folder.Value() + "/mgrXXXXXX";
    const int descriptor = mkstemp(path.data());
    if (descriptor < 0)
        return cannotExport(SystemReason(errno));
    // Just the name is wanted: the file now exists and reserves it, and ToFile works by path.
    close(descriptor);

    const Result exported = ToFile(meeting, path, pageMarkers);
    ResultOf<std::string> rtf =
        exported ? CMeetingFile::ReadAll(path) : ResultOf<std::string>(exported.GetFailure());
    // Runs after a failed export too, so no temporary file stays behind.
    std::remove(path.c_str());
    return rtf;
}
} // namespace quorvane
