#include "PdfCommand.h"

#include "ConvertError.h"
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

#include <ostream>
#include <unistd.h>

namespace
{
// The export with page markers, through a unique "mgr" file in the private temporary folder that is gone
// again before printing starts.
QByteArray ExportForPrinting(const CMeeting& meeting)
{
    CPrivateTempFolder folder;
    const quorvane::ResultOf<std::string> found = folder.Path();
    if (!found)
        throw ConvertError(ConvertError::CANNOT_WRITE,
                           "No private temporary folder: " + found.GetFailure().text);
    const std::string& folderPath = found.Value();
    std::string path = folderPath + "/mgrXXXXXX";
    const int descriptor = mkstemp(path.data());
    if (descriptor < 0)
        throw ConvertError(ConvertError::CANNOT_WRITE,
                           "Cannot make a temporary file in '" + folderPath + "'");
    close(descriptor);
    const CQSettingsStore settings;
    const ExportFont font = ExportFont::Read(settings);
    // A failed export has shown its message; what the file holds is printed all the same.
    CRtfExporter(meeting, true, font.faceName, font.charSet).Convert(path);
    QFile file(QString::fromStdString(path));
    QByteArray rtf;
    if (file.open(QIODevice::ReadOnly))
        rtf = file.readAll();
    file.remove();
    return rtf;
}
} // namespace

void PdfCommand::Run(const std::vector<std::string>& args)
{
    if (args.size() != 2)
        throw ConvertError(ConvertError::USAGE, "usage: quorvane-convert pdf MEETING OUT.pdf");
    const MeetingFile::Loaded loaded = MeetingFile::Read(args[0]);
    const QByteArray rtf = ExportForPrinting(*loaded.meeting);

    const GuiSession session;
    QTextDocument document;
    CRtfReader::Read(rtf, document);
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(QString::fromStdString(loaded.meeting->m_title));
        const CPrintLayout layout(document, writer);
        if (!layout.Print(writer))
            throw ConvertError(ConvertError::CANNOT_WRITE, "Cannot print the minutes to '" + args[1] + "'");
    }
    const quorvane::Result written = CAtomicFileWriter::Write(
        args[1], CAtomicFileWriter::Links::Follow,
        [&pdf](std::ostream& out) { out.write(pdf.constData(), static_cast<std::streamsize>(pdf.size())); });
    if (!written)
        throw ConvertError(ConvertError::CANNOT_WRITE,
                           "Cannot write '" + args[1] + "': " + written.GetFailure().text);
}
