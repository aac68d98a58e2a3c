/*
 * Hands the edit commands to the focused control by slot name, and moves Tab through the slip's
 * own list of controls. Both command methods answer for the same five ids; for others they return
 * nothing or false, which tells the caller that the slip does not handle them.
 */
#include "ui/slips/CSlip.h"

#include <QApplication>
#include <QLineEdit>
#include <QMetaObject>

#include <algorithm>

namespace quorvane
{
std::optional<CommandState> CSlip::QueryCommand(CommandId id) const
{
    switch (id)
    {
    case CommandId::EditCut:
    case CommandId::EditCopy:
    case CommandId::EditPaste:
    case CommandId::EditUndo:
        return CommandState{};
    case CommandId::EditPasteSpecial:
        return CommandState{false};
    default:
        return std::nullopt;
    }
}

bool CSlip::ExecuteCommand(CommandId id)
{
    const char* slot = nullptr;
    switch (id)
    {
    case CommandId::EditCut:
        slot = "cut";
        break;
    case CommandId::EditCopy:
        slot = "copy";
        break;
    case CommandId::EditPaste:
        slot = "paste";
        break;
    case CommandId::EditUndo:
        slot = "undo";
        break;
    case CommandId::EditPasteSpecial:
        // Reported as handled although nothing is done.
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
    // The lookup needs the signature, "cut()", while invokeMethod below takes the bare name,
    // "cut".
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
    // A control also matches when the focus is on a widget inside it, such as the text field of a
    // date picker.
    const auto at = std::find_if(m_tabOrder.begin(), m_tabOrder.end(), holds);
    if (at != m_tabOrder.end())
    {
        auto index = at - m_tabOrder.begin();
        const auto count = static_cast<std::ptrdiff_t>(m_tabOrder.size());
        // Hidden, disabled and non-Tab controls are stepped over. There is no wrapping: from index
        // 2 of three controls, Tab reaches 3 and leaves the loop, and the base class decides, as
        // it does when no order was set.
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
} // namespace quorvane
