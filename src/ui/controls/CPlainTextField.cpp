/*
 * Swallows a paste or drop whose data is null or lists no formats, before the base class handles
 * it.
 */
#include "ui/controls/CPlainTextField.h"

#include <QMimeData>

namespace quorvane
{
CPlainTextField::CPlainTextField(QWidget* parent) : QPlainTextEdit(parent) {}

void CPlainTextField::insertFromMimeData(const QMimeData* source)
{
    if (source == nullptr || source->formats().isEmpty())
        return;
    QPlainTextEdit::insertFromMimeData(source);
}
} // namespace quorvane
