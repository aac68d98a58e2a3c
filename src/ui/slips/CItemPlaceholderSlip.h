#pragma once

#include "ui/slips/CSlip.h"

class QLabel;

// Placeholder: stands in for the agenda item and action item slips until they are written. It says which
// item is selected and edits nothing.
class CItemPlaceholderSlip : public CSlip
{
    Q_OBJECT

public:
    CItemPlaceholderSlip(CVexdalDoc& doc, QWidget* parent);

    void OnUpdate(int hint, CMinutesItem* item) override;
    void TakeFocus() override;

private:
    QLabel* m_label;
};
