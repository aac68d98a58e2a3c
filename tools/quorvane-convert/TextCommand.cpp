/*
 * Extracts the plain text of an RTF file: the bytes are read, their memory need is checked, and
 * they are parsed into a document and written to standard output as UTF-8. The session is made
 * before the document and outlives it.
 */
#include "TextCommand.h"

#include "AddressSpace.h"
#include "ConvertFailure.h"
#include "GuiSession.h"
#include "document/CMeetingFile.h"
#include "richtext/CRtfReader.h"

#include <QTextDocument>

#include <cerrno>
#include <iostream>

namespace quorvane
{
Result TextCommand::Run(const CommandLine& line)
{
    const std::string& input = line.Positional(0);
    const ResultOf<std::string> bytes = CMeetingFile::ReadAll(input);
    if (!bytes)
        return bytes.Outcome();
    const GuiSession session;
    if (!AddressSpace::Available(AddressSpace::ReadNeed(bytes.Value())))
        return OutOfMemory();
    QTextDocument document;
    if (!CRtfReader::Read(QByteArrayView(bytes.Value().data(), static_cast<qsizetype>(bytes.Value().size())),
                          document, CRtfReader::Content::TextOnly))
        return OutOfMemory();
    const QByteArray text = document.toPlainText().toUtf8();
    std::cout.write(text.constData(), text.size());
    if (!text.isEmpty())
        std::cout << '\n';
    // Standard output is buffered, so a failed write may show only at the flush.
    if (!std::cout.flush())
        return ConvertFailure(FailureKind::CannotWrite, "Cannot write the text to standard output",
                              SystemReason(errno));
    return {};
}
} // namespace quorvane
