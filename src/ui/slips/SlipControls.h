#pragma once

#include "model/DateTime.h"

#include <QDate>

class QDateEdit;
class QLabel;
class QWidget;

namespace quorvane
{
// A label of a slip's form, left-aligned and centred in its row.
QLabel* MakeSlipLabel(const char* text, QWidget* parent);
// A date picker with the locale's short date (always with four-digit years) and a drop-down calendar.
QDateEdit* MakeDatePicker(const QString& name, QWidget* parent);
// Year, month, day of the week (Sunday 0) and day of the picker's date.
DateTime DatePart(const QDate& date);
// Puts year, month, day of the week and day of source into target; its time stays.
void SetDatePart(DateTime& target, const DateTime& source);
// A row as high as its text asks and never lower than the style draws the field.
int RowHeight(int measured, const QWidget& field);
} // namespace quorvane
