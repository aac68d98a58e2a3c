#include "ui/slips/CSlip.h"

#include <QApplication>
#include <QLineEdit>
#include <QMetaObject>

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
