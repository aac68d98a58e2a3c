#include "FormatCommand.h"

#include "GuiSession.h"
#include "MeetingFile.h"
#include "model/CMeeting.h"
#include "richtext/CMinutesFormats.h"

quorvane::Result FormatCommand::RunOdt(const CommandLine& line)
{
    return Run(line, quorvane::MinutesFormat::Odt);
}

quorvane::Result FormatCommand::RunHtml(const CommandLine& line)
{
    return Run(line, quorvane::MinutesFormat::Html);
}

quorvane::Result FormatCommand::RunMarkdown(const CommandLine& line)
{
    return Run(line, quorvane::MinutesFormat::Markdown);
}

quorvane::Result FormatCommand::Run(const CommandLine& line, quorvane::MinutesFormat format)
{
    const quorvane::ResultOf<MeetingFile> file = MeetingFile::Read(line.Positional(0));
    if (!file)
        return file.Outcome();
    const quorvane::ResultOf<std::string> rtf = file.Value().Minutes(false);
    if (!rtf)
        return rtf.Outcome();
    const GuiSession session;
    return quorvane::CMinutesFormats::Write(
        QByteArrayView(rtf.Value().data(), static_cast<qsizetype>(rtf.Value().size())), format,
        QString::fromStdString(file.Value().meeting->GetTitle()), line.Positional(1));
}
