#pragma once

#include "document/FileDialogRequest.h"
#include "model/Result.h"

#include <string>

namespace quorvane
{
class ISettingsStore;

// What the New Meeting dialog answers, and the checks its OK button makes.
struct NewMeetingAnswers
{
    std::string templatePath;
    std::string rollOverPath;
    bool useTemplate = false;
    bool useRollOver = false;
    bool overrideTemplate = true;

    // The dialog's state when it opens: the last template and the last meeting file, both boxes clear.
    static NewMeetingAnswers Initial(const ISettingsStore& settings);

    // The Browse buttons' dialogs; initialName is the path the dialog was opened with.
    static FileDialogRequest TemplateBrowseRequest(const std::string& initialName);
    static FileDialogRequest RollOverBrowseRequest(const std::string& initialName);

    // OK: stores the template path (also when no template is used) and checks that each file that will be
    // used can be opened. A failure keeps the dialog open.
    Result Confirm(ISettingsStore& settings) const;

    bool operator==(const NewMeetingAnswers&) const = default;
};
} // namespace quorvane
