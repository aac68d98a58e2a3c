#include "FormatCommand.h"

#include "GuiSession.h"
#include "MeetingFile.h"
#include "document/CMinutesExport.h"
#include "model/CMeeting.h"
#include "platform/CPrivateTempFolder.h"
#include "platform/CQSettingsStore.h"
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
    const CMeeting& meeting = *file.Value().meeting;
    const quorvane::CQSettingsStore settings;
    quorvane::CPrivateTempFolder tempFolder;
    const quorvane::ResultOf<std::string> rtf =
        quorvane::CMinutesExport(settings).ForConversion(meeting, tempFolder);
    if (!rtf)
        return rtf.Outcome();
    const GuiSession session;
    return quorvane::CMinutesFormats::Write(
        QByteArrayView(rtf.Value().data(), static_cast<qsizetype>(rtf.Value().size())), format,
        QString::fromStdString(meeting.GetTitle()), line.Positional(1));
}
