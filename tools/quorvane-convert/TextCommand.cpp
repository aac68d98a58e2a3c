#include "TextCommand.h"

#include "ConvertFailure.h"
#include "GuiSession.h"
#include "document/CMeetingFile.h"
#include "richtext/CRtfReader.h"

#include <QTextDocument>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <iterator>

quorvane::Result TextCommand::Run(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return quorvane::ConvertFailure(quorvane::FailureKind::Invalid,
                                        "usage: quorvane-convert text FILE.rtf");
    quorvane::ResultOf<std::ifstream> opened = CMeetingFile::OpenForReading(args[0]);
    if (!opened)
        return opened.Outcome();
    std::ifstream in = std::move(opened).Value();
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return quorvane::ConvertFailure(quorvane::FailureKind::CannotOpen, "Cannot read " + args[0] + ".",
                                        std::string(std::strerror(errno)) + ".");
    const GuiSession session;
    QTextDocument document;
    CRtfReader::Read(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())), document);
    const QByteArray text = document.toPlainText().toUtf8();
    std::cout.write(text.constData(), text.size());
    if (!text.isEmpty())
        std::cout << '\n';
    if (!std::cout.flush())
        return quorvane::ConvertFailure(quorvane::FailureKind::CannotWrite,
                                        "Cannot write the text to standard output",
                                        std::string(std::strerror(errno)) + ".");
    return {};
}
