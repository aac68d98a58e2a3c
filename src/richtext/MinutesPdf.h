#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace quorvane
{
// The minutes (RTF with page markers) printed on A4 pages into a PDF document, as the Print command lays
// them out; nothing when there was not memory enough to read them or the pages could not be painted.
std::optional<QByteArray> MinutesPdf(QByteArrayView rtf, const QString& title);
} // namespace quorvane
