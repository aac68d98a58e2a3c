#include "PdfCommand.h"

#include "AddressSpace.h"
#include "ConvertFailure.h"
#include "GuiSession.h"
#include "MeetingFile.h"
#include "model/CMeeting.h"
#include "platform/CAtomicFileWriter.h"
#include "richtext/MinutesPdf.h"

#include <cerrno>
#include <ostream>

quorvane::Result PdfCommand::Run(const CommandLine& line)
{
    const std::string& output = line.Positional(1);
    const quorvane::ResultOf<MeetingFile> file = MeetingFile::Read(line.Positional(0));
    if (!file)
        return file.Outcome();
    const CMeeting& meeting = *file.Value().meeting;
    const quorvane::ResultOf<std::string> rtf = file.Value().Minutes(true);
    if (!rtf)
        return rtf.Outcome();

    const GuiSession session;
    if (!AddressSpace::Available(AddressSpace::ReadNeed(rtf.Value()) + AddressSpace::PrintNeed(rtf.Value())))
        return quorvane::OutOfMemory();
    const std::optional<QByteArray> pdf =
        quorvane::MinutesPdf(QByteArrayView(rtf.Value().data(), static_cast<qsizetype>(rtf.Value().size())),
                             QString::fromStdString(meeting.GetTitle()));
    if (!pdf)
        return quorvane::ConvertFailure(quorvane::FailureKind::CannotWrite,
                                        "Cannot print the minutes to '" + output + "'",
                                        quorvane::SystemReason(ENOMEM));
    const quorvane::Result written = quorvane::CAtomicFileWriter::Write(
        output, quorvane::CAtomicFileWriter::Links::Follow,
        [&pdf](std::ostream& out)
        { out.write(pdf->constData(), static_cast<std::streamsize>(pdf->size())); });
    if (written)
        return {};
    return quorvane::ConvertFailure(quorvane::FailureKind::CannotWrite, "Cannot write '" + output + "'",
                                    written.GetFailure().text);
}
