#pragma once

#include <QTextFormat>

#include <functional>

class QTextDocument;

namespace quorvane
{
// Gives change every picture's format in document; each format it changes (returning true) is set on
// that picture once all have been seen, so the walk never meets a format it set itself.
void ChangeImages(QTextDocument& document, const std::function<bool(QTextImageFormat& format)>& change);
} // namespace quorvane
