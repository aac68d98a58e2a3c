/*
 * Converts dialog sizes to whole pixels.
 */
#include "ui/dialogs/DialogUnits.h"

#include <QFontMetrics>

namespace quorvane
{
QSize DialogUnits(const QFontMetrics& metrics, int width, int height)
{
    // Multiplying before dividing truncates only once: 7 * 6 / 4 gives 10.
    return {width * metrics.averageCharWidth() / 4, height * metrics.height() / 8};
}
} // namespace quorvane
