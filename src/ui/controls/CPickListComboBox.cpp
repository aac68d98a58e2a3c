/*
 * Announces each opening by signal before the base class shows the list, so a directly connected
 * slot can still change its entries.
 */
#include "ui/controls/CPickListComboBox.h"

#include "ui/controls/CTextLimit.h"

namespace quorvane
{
CPickListComboBox::CPickListComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CTextLimit::Apply(*this);
}

void CPickListComboBox::showPopup()
{
    emit aboutToShowPopup();
    QComboBox::showPopup();
}
} // namespace quorvane
