#include "ui/slips/CSlip.h"

#include <QApplication>
#include <QLineEdit>
#include <QMetaObject>

#include <algorithm>

std::optional<quorvane::CommandState> CSlip::QueryCommand(quorvane::CommandId id) const
{
    switch (id)
    {
    case quorvane::CommandId::EditCut:
    case quorvane::CommandId::EditCopy:
    case quorvane::CommandId::EditPaste:
    case quorvane::CommandId::EditUndo:
        return quorvane::CommandState{};
    case quorvane::CommandId::EditPasteSpecial:
        return quorvane::CommandState{false};
    default:
        return std::nullopt;
    }
}

bool CSlip::ExecuteCommand(quorvane::CommandId id)
{
    const char* slot = nullptr;
    switch (id)
    {
    case quorvane::CommandId::EditCut:
        slot = "cut";
        break;
    case quorvane::CommandId::EditCopy:
        slot = "copy";
        break;
    case quorvane::CommandId::EditPaste:
        slot = "paste";
        break;
    case quorvane::CommandId::EditUndo:
        slot = "undo";
        break;
    case quorvane::CommandId::EditPasteSpecial:
        return true;
    default:
        return false;
    }
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || !isAncestorOf(focus))
        return true;
    // Text fields and text editors have these slots; a drop-down field or a date picker passes the focus
    // on to the text field inside it. A control with neither ignores the command.
    const QByteArray signature = QByteArray(slot) + "()";
    QObject* target = focus;
    if (focus->metaObject()->indexOfSlot(signature.constData()) < 0)
        target = focus->findChild<QLineEdit*>();
    if (target != nullptr)
        QMetaObject::invokeMethod(target, slot);
    return true;
}

bool CSlip::focusNextPrevChild(bool next)
{
    QWidget* focus = QApplication::focusWidget();
    const auto holds = [focus](const QWidget* control)
    { return focus != nullptr && (control == focus || control->isAncestorOf(focus)); };
    const auto at = std::find_if(m_tabOrder.begin(), m_tabOrder.end(), holds);
    if (at != m_tabOrder.end())
    {
        auto index = at - m_tabOrder.begin();
        const auto count = static_cast<std::ptrdiff_t>(m_tabOrder.size());
        for (index += next ? 1 : -1; index >= 0 && index < count; index += next ? 1 : -1)
        {
            QWidget* control = m_tabOrder[static_cast<std::size_t>(index)];
            if (control->isVisible() && control->isEnabled() && (control->focusPolicy() & Qt::TabFocus) != 0)
            {
                control->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
        }
    }
    return CPaneView::focusNextPrevChild(next);
}
