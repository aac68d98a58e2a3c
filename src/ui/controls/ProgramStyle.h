#pragma once

#include "model/DateTime.h"

#include <QColor>
#include <QString>

class QWidget;

namespace quorvane
{
// The locale's short date, always with four-digit years so a date cannot slip into another century.
QString ShortDateFormat();
// The date part of a date-time record in the short date format; empty for a date that does not exist.
QString ShortDateText(const DateTime& date);
// Times of day as the program shows them.
QString TimeOfDayFormat();
// Why an action is marked late: "Overdue: due" and its due date.
QString OverdueReason(const DateTime& due);
// The colour of what is late or over its time.
QColor WarningColor();
// Draws the widget's text (and its children's) in the colour that warns, or in the usual colour again.
void ShowAsWarning(QWidget& widget, bool warning);
} // namespace quorvane
