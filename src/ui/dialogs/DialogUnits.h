#pragma once

#include <QSize>

class QFontMetrics;

namespace quorvane
{
// A size in dialog units turned into pixels through the dialog's font, as dialog units are: a quarter of the
// font's average character width across, an eighth of its line height down.
QSize DialogUnits(const QFontMetrics& metrics, int width, int height);
} // namespace quorvane
