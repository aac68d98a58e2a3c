/*
 * Fills in the requests that describe the file dialogs; none is shown here. Save and export
 * requests propose a name made from the document's path, or from its title when it has no path,
 * with a known extension cut off. FixSaveName works at the other end, on a path already chosen,
 * and touches only its last characters.
 */
#include "document/CFileDialogs.h"

#include <initializer_list>
#include <string_view>

namespace quorvane
{
namespace
{
// Each filter is pairs of label and pattern separated by bars, and a double bar ends the list.
constexpr const char* MEETING_FILTER =
    "Meeting Files (*.met)|*.met|Template Files (*.mtt)|*.mtt|All Files (*.*)|*.*||";
constexpr const char* RTF_FILTER = "Rich Text Format (*.rtf)|*.rtf|All Files (*.*)|*.*||";
constexpr const char* PDF_FILTER = "PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*||";

bool EndsWith(const std::string& text, std::string_view suffix)
{
    // The size test comes first: with a text shorter than the suffix the subtraction would wrap
    // around.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// name without its last four characters when they are one of the extensions (exact case).
std::string CutExtension(const std::string& name, std::initializer_list<std::string_view> extensions)
{
    // At most one extension goes, as the first match returns: "a.met.mtt" becomes "a.met".
    for (std::string_view extension : extensions)
    {
        if (EndsWith(name, extension))
            return name.substr(0, name.size() - extension.size());
    }
    return name;
}
} // namespace

FileDialogRequest CFileDialogs::Open(const std::string& lastFileName)
{
    FileDialogRequest request{FileDialogRequest::Kind::Open, "met", lastFileName, MEETING_FILTER};
    request.pathMustExist = true;
    return request;
}

FileDialogRequest CFileDialogs::SaveAs(const std::string& pathName, const std::string& title)
{
    FileDialogRequest request{FileDialogRequest::Kind::Save, "met", ProposedSaveName(pathName, title),
                              MEETING_FILTER};
    request.pathMustExist = true;
    request.overwritePrompt = true;
    return request;
}

FileDialogRequest CFileDialogs::ExportRtf(const std::string& pathName, const std::string& title)
{
    FileDialogRequest request{FileDialogRequest::Kind::Save, "rtf", ProposedExportName(pathName, title),
                              RTF_FILTER};
    request.overwritePrompt = true;
    return request;
}

FileDialogRequest CFileDialogs::ExportPdf(const std::string& pathName, const std::string& title)
{
    FileDialogRequest request{FileDialogRequest::Kind::Save, "pdf", ProposedExportName(pathName, title),
                              PDF_FILTER};
    request.overwritePrompt = true;
    return request;
}

FileDialogRequest CFileDialogs::ExportMinutes(MinutesFormat format, const std::string& pathName,
                                              const std::string& title)
{
    // The ODT values are set before the switch, so the Odt case has nothing left to do.
    const char* extension = "odt";
    const char* filter = "OpenDocument Text (*.odt)|*.odt|All Files (*.*)|*.*||";
    switch (format)
    {
    case MinutesFormat::Odt:
        break;
    case MinutesFormat::Html:
        extension = "html";
        filter = "HTML Documents (*.html;*.htm)|*.html;*.htm|All Files (*.*)|*.*||";
        break;
    case MinutesFormat::Markdown:
        extension = "md";
        filter = "Markdown Documents (*.md)|*.md|All Files (*.*)|*.*||";
        break;
    }
    FileDialogRequest request{FileDialogRequest::Kind::Save, extension, ProposedExportName(pathName, title),
                              filter};
    request.overwritePrompt = true;
    return request;
}

std::string CFileDialogs::FixSaveName(const std::string& path)
{
    const std::size_t n = path.size();
    // The length test wants something before the doubled extension: "a.mtt.met" has 9 characters
    // and becomes "a.mtt", while a bare ".mtt.met" has 8 and stays.
    if (n > 8 && (EndsWith(path, ".ptm.pmt") || EndsWith(path, ".mtt.met")))
        return path.substr(0, n - 4);
    if (!EndsWith(path, "."))
        return path;
    // "a.met." has 6 characters and loses its dot; without this test the last line would turn it
    // into "a.met.met".
    if (n > 5 && (EndsWith(path, ".pmt.") || EndsWith(path, ".met.") || EndsWith(path, ".ptm.") ||
                  EndsWith(path, ".mtt.")))
        return path.substr(0, n - 1);
    return path + "met";
}

std::string CFileDialogs::ProposedSaveName(const std::string& pathName, const std::string& title)
{
    // A folder in the path is kept: "/m/Board.mtt" gives "/m/Board".
    return CutExtension(pathName.empty() ? title : pathName, {".pmt", ".met", ".ptm", ".mtt"});
}

std::string CFileDialogs::ProposedExportName(const std::string& pathName, const std::string& title)
{
    // Fewer extensions are cut than for saving: "Board.pmt" stays whole here, where
    // ProposedSaveName gives "Board".
    return CutExtension(pathName.empty() ? title : pathName, {".met", ".mtt"});
}
} // namespace quorvane
