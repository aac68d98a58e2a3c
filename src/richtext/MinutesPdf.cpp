/*
 * Reads the RTF into a document, lays that out for an A4 PDF writer and prints it through a stream
 * device into the stream the atomic file writer supplies. Reading comes first, so a failure there
 * returns before the file writer is called. Both failures carry the same message and differ in
 * kind and reason.
 */
#include "richtext/MinutesPdf.h"

#include "document/AppTitle.h"
#include "platform/CAtomicFileWriter.h"
#include "richtext/CPrintLayout.h"
#include "richtext/CRtfReader.h"
#include "richtext/CStreamDevice.h"

#include <QPdfWriter>
#include <QTextDocument>

#include <cerrno>
#include <ostream>
#include <stdexcept>

namespace quorvane
{
Result WriteMinutesPdf(QByteArrayView rtf, const QString& title, const std::string& path)
{
    const std::string failureText = "The minutes could not be exported to " + path + ".";
    QTextDocument document;
    if (!CRtfReader::Read(rtf, document))
        return Result::Fail(FailureKind::OutOfMemory, failureText, APP_TITLE, MessageIcon::Warning,
                            SystemReason(ENOMEM));
    // The pages go straight into the file: a long document's PDF is never held in memory whole.
    const Result written =
        CAtomicFileWriter::Write(path, CAtomicFileWriter::Links::Follow,
                                 [&document, &title](std::ostream& out)
                                 {
                                     // Declared before the PDF writer, which keeps a pointer to
                                     // it, so that it is destroyed after the writer.
                                     CStreamDevice device(out);
                                     QPdfWriter writer(&device);
                                     // Page size and margins are set before the layout is made,
                                     // since the layout is given this writer.
                                     writer.setPageSize(QPageSize(QPageSize::A4));
                                     writer.setPageMargins(QMarginsF(0, 0, 0, 0));
                                     writer.setTitle(title);
                                     const CPrintLayout layout(document, writer);
                                     // A stream that refused a write carries the system's reason; the writer
                                     // reports it.
                                     if (!layout.Print(writer) && out)
                                         throw std::runtime_error("The pages could not be painted.");
                                 });
    if (written)
        return {};
    // The file writer's own failure text becomes the reason shown with this message.
    return Result::Fail(FailureKind::CannotWrite, failureText, APP_TITLE, MessageIcon::Warning,
                        written.GetFailure().text);
}
} // namespace quorvane
