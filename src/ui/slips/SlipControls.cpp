/*
 * Makes the labels and date pickers for the slips' forms, and turns a picker's date into the date
 * fields of a DateTime.
 */
#include "ui/slips/SlipControls.h"

#include "ui/controls/ProgramStyle.h"

#include <QDateEdit>
#include <QLabel>

#include <algorithm>

namespace quorvane
{
QLabel* MakeSlipLabel(const char* text, QWidget* parent)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QDateEdit* MakeDatePicker(const QString& name, QWidget* parent)
{
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(ShortDateFormat());
    return picker;
}

DateTime DatePart(const QDate& date)
{
    // The time fields are not filled in here; SetDatePart copies just the date into a value that
    // has its own time.
    DateTime value;
    value.year = static_cast<std::uint16_t>(date.year());
    value.month = static_cast<std::uint16_t>(date.month());
    // Qt numbers Monday 1 to Sunday 7, so Sunday gives 7 % 7 = 0 and Saturday stays 6.
    value.dayOfWeek = static_cast<std::uint16_t>(date.dayOfWeek() % 7); // Sunday is 0
    value.day = static_cast<std::uint16_t>(date.day());
    return value;
}

void SetDatePart(DateTime& target, const DateTime& source)
{
    target.year = source.year;
    target.month = source.month;
    target.dayOfWeek = source.dayOfWeek;
    target.day = source.day;
}

int RowHeight(int measured, const QWidget& field)
{
    // A measured 20 with a size hint of 26 gives 26.
    return std::max(measured, field.sizeHint().height());
}
} // namespace quorvane
