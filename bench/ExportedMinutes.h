#pragma once

#include "BenchFile.h"
#include "export/CRtfExporter.h"

#include <QByteArray>
#include <QFile>

#include <cstdlib>

namespace quorvane
{
// The minutes of the meeting as printing reads them: exported with page markers.
inline QByteArray ExportedMinutes(const CMeeting& meeting)
{
    const BenchFile file("bench_minutes", ".rtf");
    if (!CRtfExporter(meeting, true, "Tahoma", 1).Convert(file.Path().string()))
        std::abort();
    QFile exported(QString::fromStdString(file.Path().string()));
    if (!exported.open(QIODevice::ReadOnly))
        std::abort();
    return exported.readAll();
}
} // namespace quorvane
