/*
 * Puts the kind and title of the document's current item into one label at each reload hint, and
 * takes the keyboard focus itself.
 */
#include "ui/slips/CItemPlaceholderSlip.h"

#include "document/CVexdalDoc.h"
#include "model/CMinutesItem.h"

#include <QLabel>
#include <QVBoxLayout>

CItemPlaceholderSlip::CItemPlaceholderSlip(CVexdalDoc& doc, QWidget* parent)
    : CSlip(doc, parent), m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("placeholderSlip"));
    setFocusPolicy(Qt::StrongFocus);
    m_label->setObjectName(QStringLiteral("selectedItem"));
    m_label->setWordWrap(true);
    // A title with angle brackets in it shows as typed instead of being read as rich text.
    m_label->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addStretch();
}

void CItemPlaceholderSlip::OnUpdate(int hint, CMinutesItem*)
{
    if (hint != HINT_RELOAD)
        return;
    const CMinutesItem* current = Document().GetCurrentItem();
    if (current == nullptr)
        return;
    // The order of the tests decides: an action item directly under the meeting is still "Action
    // item". Of the others, a child of the meeting is an agenda item; one deeper down, or without
    // a parent, is a sub-item.
    const QString kind = current->IsActionItem() ? QStringLiteral("Action item")
                         : current->GetParent() != nullptr && current->GetParent()->IsMeeting()
                             ? QStringLiteral("Agenda item")
                             : QStringLiteral("Sub-item");
    m_label->setText(kind + QStringLiteral(" selected: ") + QString::fromStdString(current->GetTitle()));
    setFocus();
}

void CItemPlaceholderSlip::TakeFocus()
{
    setFocus();
}
