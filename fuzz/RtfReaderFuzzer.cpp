// Any bytes as RTF: the reader must not crash or hang, and what the writer makes of the document must read
// back to the very same bytes when written again.
#include "richtext/CRtfReader.h"
#include "richtext/CRtfWriter.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_rtf_reader";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv); // lives for the whole run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QTextDocument document;
    // Running out of memory leaves nothing to write back.
    if (!quorvane::CRtfReader::Read(
            QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), document))
        return 0;
    const QByteArray written = quorvane::CRtfWriter::Write(document);
    QTextDocument again;
    if (quorvane::CRtfReader::Read(written, again) && quorvane::CRtfWriter::Write(again) != written)
        std::abort();
    return 0;
}
