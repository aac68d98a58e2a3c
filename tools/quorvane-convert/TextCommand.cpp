#include "TextCommand.h"

#include "AddressSpace.h"
#include "ConvertFailure.h"
#include "GuiSession.h"
#include "document/CMeetingFile.h"
#include "richtext/CRtfReader.h"

#include <QTextDocument>

#include <cerrno>
#include <iostream>

quorvane::Result TextCommand::Run(const CommandLine& line)
{
    const std::string& input = line.Positional(0);
    const quorvane::ResultOf<std::string> bytes = quorvane::CMeetingFile::ReadAll(input);
    if (!bytes)
        return bytes.Outcome();
    const GuiSession session;
    if (!AddressSpace::Available(AddressSpace::ReadNeed(bytes.Value())))
        return quorvane::OutOfMemory();
    QTextDocument document;
    if (!quorvane::CRtfReader::Read(
            QByteArrayView(bytes.Value().data(), static_cast<qsizetype>(bytes.Value().size())), document,
            quorvane::CRtfReader::Content::TextOnly))
        return quorvane::OutOfMemory();
    const QByteArray text = document.toPlainText().toUtf8();
    std::cout.write(text.constData(), text.size());
    if (!text.isEmpty())
        std::cout << '\n';
    if (!std::cout.flush())
        return quorvane::ConvertFailure(quorvane::FailureKind::CannotWrite,
                                        "Cannot write the text to standard output",
                                        quorvane::SystemReason(errno));
    return {};
}
