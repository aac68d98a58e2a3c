#include "PdfCommand.h"

#include "ConvertFailure.h"
#include "GuiSession.h"
#include "MeetingFile.h"
#include "document/ExportFont.h"
#include "export/CRtfExporter.h"
#include "model/CAtomicFileWriter.h"
#include "model/CMeeting.h"
#include "platform/CPrivateTempFolder.h"
#include "platform/CQSettingsStore.h"
#include "richtext/CPrintLayout.h"
#include "richtext/CRtfReader.h"

#include <QBuffer>
#include <QFile>
#include <QPdfWriter>
#include <QTextDocument>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <unistd.h>

namespace
{
// The export with page markers, through a unique "mgr" file in the private temporary folder that is gone
// again before printing starts.
quorvane::ResultOf<QByteArray> ExportForPrinting(const CMeeting& meeting)
{
    std::string error;
    CPrivateTempFolder folder;
    const std::string folderPath = folder.Path(error);
    if (folderPath.empty())
        return quorvane::ConvertFailure(quorvane::FailureKind::CannotWrite, "No private temporary folder",
                                        error);
    std::string path = folderPath + "/mgrXXXXXX";
    const int descriptor = mkstemp(path.data());
    if (descriptor < 0)
        return quorvane::ConvertFailure(quorvane::FailureKind::CannotWrite,
                                        "Cannot make a temporary file in '" + folderPath + "'",
                                        std::string(std::strerror(errno)) + ".");
    close(descriptor);
    const CQSettingsStore settings;
    const ExportFont font = ExportFont::Read(settings);
    const quorvane::Result exported = CRtfExporter(meeting, true, font.faceName, font.charSet).Convert(path);
    QFile file(QString::fromStdString(path));
    QByteArray rtf;
    if (file.open(QIODevice::ReadOnly))
        rtf = file.readAll();
    file.remove();
    if (!exported)
        return exported.GetFailure();
    return rtf;
}
} // namespace

quorvane::Result PdfCommand::Run(const std::vector<std::string>& args)
{
    if (args.size() != 2)
        return quorvane::ConvertFailure(quorvane::FailureKind::Invalid,
                                        "usage: quorvane-convert pdf MEETING OUT.pdf");
    const quorvane::ResultOf<MeetingFile> file = MeetingFile::Read(args[0]);
    if (!file)
        return file.Outcome();
    const CMeeting& meeting = *file.Value().meeting;
    const quorvane::ResultOf<QByteArray> rtf = ExportForPrinting(meeting);
    if (!rtf)
        return rtf.Outcome();

    const GuiSession session;
    QTextDocument document;
    CRtfReader::Read(rtf.Value(), document);
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(QString::fromStdString(meeting.m_title));
        const CPrintLayout layout(document, writer);
        if (!layout.Print(writer))
            return quorvane::ConvertFailure(quorvane::FailureKind::CannotWrite,
                                            "Cannot print the minutes to '" + args[1] + "'");
    }
    std::string reason;
    if (!CAtomicFileWriter::Write(
            args[1], CAtomicFileWriter::Links::Follow,
            [&pdf](std::ostream& out)
            { out.write(pdf.constData(), static_cast<std::streamsize>(pdf.size())); },
            reason))
        return quorvane::ConvertFailure(quorvane::FailureKind::CannotWrite, "Cannot write '" + args[1] + "'",
                                        reason);
    return {};
}
