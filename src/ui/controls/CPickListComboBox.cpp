#include "ui/controls/CPickListComboBox.h"

CPickListComboBox::CPickListComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

void CPickListComboBox::showPopup()
{
    emit aboutToShowPopup();
    QComboBox::showPopup();
}
