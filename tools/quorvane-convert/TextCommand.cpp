#include "TextCommand.h"

#include "ConvertError.h"
#include "GuiSession.h"
#include "richtext/CRtfReader.h"

#include <QFile>
#include <QTextDocument>

#include <iostream>

void TextCommand::Run(const std::vector<std::string>& args)
{
    if (args.size() != 1)
        throw ConvertError(ConvertError::USAGE, "usage: quorvane-convert text FILE.rtf");
    QFile file(QString::fromStdString(args[0]));
    if (!file.open(QIODevice::ReadOnly))
        throw ConvertError(ConvertError::CANNOT_OPEN,
                           "Cannot open '" + args[0] + "': " + file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    const GuiSession session;
    QTextDocument document;
    CRtfReader::Read(bytes, document);
    const QByteArray text = document.toPlainText().toUtf8();
    std::cout.write(text.constData(), text.size());
    if (!text.isEmpty())
        std::cout << '\n';
    if (!std::cout.flush())
        throw ConvertError(ConvertError::CANNOT_WRITE, "Cannot write the text to standard output");
}
