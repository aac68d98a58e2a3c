#pragma once

#include "model/Result.h"

#include <QByteArrayView>
#include <QString>

#include <string>

namespace quorvane
{
// The minutes (RTF with page markers) printed on A4 pages as the Print command lays them out, written to
// path as a PDF document titled title. The whole document replaces path, or path stays as it was and the
// failure says why: memory ran out reading the minutes, the file could not be written (with the system's
// reason), or the pages could not be painted. The window's Export command and the command-line tool both
// write their PDF here.
Result WriteMinutesPdf(QByteArrayView rtf, const QString& title, const std::string& path);
} // namespace quorvane
