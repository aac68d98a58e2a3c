#pragma once

#include "document/FileDialogRequest.h"
#include "document/MinutesFormat.h"

#include <string>

namespace quorvane
{
// The file dialogs of the Open, Save As and Export commands, and the rules that turn the document's name
// into the name a dialog proposes and a chosen name into the name written.
class CFileDialogs
{
public:
    // Open: starts at the file last opened or saved; the file must exist.
    static FileDialogRequest Open(const std::string& lastFileName);
    // Save As: proposes the document's name without its extension and asks before replacing a file.
    static FileDialogRequest SaveAs(const std::string& pathName, const std::string& title);
    // Export to RTF: proposes the document's name without ".met" or ".mtt".
    static FileDialogRequest ExportRtf(const std::string& pathName, const std::string& title);
    // Export to PDF: the same name, with the PDF filter.
    static FileDialogRequest ExportPdf(const std::string& pathName, const std::string& title);
    // Export to ODT, HTML or Markdown: the same name, with the format's extension and filter.
    static FileDialogRequest ExportMinutes(MinutesFormat format, const std::string& pathName,
                                           const std::string& title);

    // The name a meeting is saved under: at most one rule changes it (a doubled extension loses its
    // second half, a trailing dot is dropped after an extension and completed to ".met" otherwise).
    static std::string FixSaveName(const std::string& path);
    // The path name, or the title when there is none, without a meeting or template extension.
    static std::string ProposedSaveName(const std::string& pathName, const std::string& title);
    static std::string ProposedExportName(const std::string& pathName, const std::string& title);
};
} // namespace quorvane
