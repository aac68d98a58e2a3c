/*
 * Exports a meeting's minutes in three formats through one shared path: the meeting file is read,
 * its minutes are produced as RTF, and that RTF is written in the requested format. A failure at
 * either of the first two steps is returned before the GUI application is created.
 */
#include "FormatCommand.h"

#include "GuiSession.h"
#include "MeetingFile.h"
#include "model/CMeeting.h"
#include "richtext/CMinutesFormats.h"

namespace quorvane
{
Result FormatCommand::RunOdt(const CommandLine& line)
{
    return Run(line, MinutesFormat::Odt);
}

Result FormatCommand::RunHtml(const CommandLine& line)
{
    return Run(line, MinutesFormat::Html);
}

Result FormatCommand::RunMarkdown(const CommandLine& line)
{
    return Run(line, MinutesFormat::Markdown);
}

Result FormatCommand::Run(const CommandLine& line, MinutesFormat format)
{
    const ResultOf<MeetingFile> file = MeetingFile::Read(line.Positional(0));
    if (!file)
        return file.Outcome();
    const ResultOf<std::string> rtf = file.Value().Minutes(false);
    if (!rtf)
        return rtf.Outcome();
    // Must stay alive until Write has returned.
    const GuiSession session;
    return CMinutesFormats::Write(
        QByteArrayView(rtf.Value().data(), static_cast<qsizetype>(rtf.Value().size())), format,
        QString::fromStdString(file.Value().meeting->GetTitle()), line.Positional(1));
}
} // namespace quorvane
