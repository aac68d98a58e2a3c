#pragma once

#include <QComboBox>

namespace quorvane
{
// An editable drop-down field whose list is filled from a pick list each time it opens.
class CPickListComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit CPickListComboBox(QWidget* parent);

    void showPopup() override;

signals:
    // Just before the list opens: the owner refills it.
    void aboutToShowPopup();
};
} // namespace quorvane
