/*
 * Exports the meeting's minutes with page markers and prints that RTF to a PDF, stopping at the
 * first step that fails. The memory needs of reading and printing are added up and checked before
 * either starts.
 */
#include "PdfCommand.h"

#include "AddressSpace.h"
#include "ConvertFailure.h"
#include "GuiSession.h"
#include "MeetingFile.h"
#include "model/CMeeting.h"
#include "platform/CAtomicFileWriter.h"
#include "richtext/MinutesPdf.h"

namespace quorvane
{
Result PdfCommand::Run(const CommandLine& line)
{
    const ResultOf<MeetingFile> file = MeetingFile::Read(line.Positional(0));
    if (!file)
        return file.Outcome();
    const ResultOf<std::string> rtf = file.Value().Minutes(true);
    if (!rtf)
        return rtf.Outcome();

    const GuiSession session;
    if (!AddressSpace::Available(AddressSpace::ReadNeed(rtf.Value()) + AddressSpace::PrintNeed(rtf.Value())))
        return OutOfMemory();
    // The view does not copy the bytes, so rtf must live until this call returns.
    return WriteMinutesPdf(QByteArrayView(rtf.Value().data(), static_cast<qsizetype>(rtf.Value().size())),
                           QString::fromStdString(file.Value().meeting->GetTitle()), line.Positional(1));
}
} // namespace quorvane
