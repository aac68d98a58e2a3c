#pragma once

#include "document/MinutesFormat.h"
#include "document/SlipKind.h"
#include "model/Result.h"

#include <optional>
#include <string>

namespace quorvane
{
// What the document needs from the main window.
class IMainFrame
{
public:
    virtual ~IMainFrame() = default;

    // Replaces the slip in the right pane by a new one for the kind; activate makes it the active pane.
    // The new slip loads its item at the HINT_RELOAD that follows.
    virtual void ShowSlip(SlipKind kind, bool activate) = 0;
    // The document's title or modified flag changed (the window caption shows both).
    virtual void UpdateTitle(const std::string& title, bool modified) = 0;
    // Prints the minutes (RTF with page markers) after the printer dialog, or shows them in the print
    // preview, through a hidden discussion view.
    virtual void PrintMinutes(const std::string& rtf, bool preview) = 0;
    // The minutes (RTF with page markers) laid out on A4 pages as printing lays them out, written to path as
    // a PDF document titled title.
    virtual Result ExportPdf(const std::string& rtf, const std::string& title, const std::string& path) = 0;
    // The minutes (RTF without page markers) converted to format and written to path, titled title.
    virtual Result ExportMinutes(const std::string& rtf, MinutesFormat format, const std::string& title,
                                 const std::string& path) = 0;
    // Discussions of the meeting just read are still in its file: the window has them read ahead
    // (CVexdalDoc::ReadDiscussionsAhead) while it is idle. Without that they are read when first needed.
    virtual void DiscussionsWaiting() {}
    // A command or a dialog is in progress: what does not have to happen now waits for it.
    virtual bool IsBusy() const { return false; }
    // Asks the main window to close; closing asks the document whether it may (CVexdalDoc::CanClose).
    virtual void RequestClose() = 0;
};
} // namespace quorvane
