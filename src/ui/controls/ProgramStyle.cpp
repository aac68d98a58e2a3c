#include "ui/controls/ProgramStyle.h"

#include <QColor>
#include <QDate>
#include <QLocale>
#include <QPalette>
#include <QWidget>

namespace quorvane
{
namespace
{
// Red enough to stand out on the light and the dark themes alike.
constexpr QRgb WARNING_COLOR = 0xD32F2F;
} // namespace

QString ShortDateFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy")))
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    return format;
}

QString ShortDateText(const DateTime& date)
{
    return QLocale().toString(QDate(date.year, date.month, date.day), ShortDateFormat());
}

QString TimeOfDayFormat()
{
    return QStringLiteral("hh:mm AP");
}

QString OverdueReason(const DateTime& due)
{
    return QStringLiteral("Overdue: due %1").arg(ShortDateText(due));
}

QColor WarningColor()
{
    return QColor(WARNING_COLOR);
}

void ShowAsWarning(QWidget& widget, bool warning)
{
    if (!warning)
    {
        // The widget takes its colours from its parent again.
        widget.setPalette(QPalette());
        return;
    }
    QPalette palette = widget.palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, WarningColor());
    widget.setPalette(palette);
}
} // namespace quorvane
