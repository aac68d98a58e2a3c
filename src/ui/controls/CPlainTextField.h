#pragma once

#include <QPlainTextEdit>

namespace quorvane
{
// A field of several lines of plain text. A paste from a clipboard that holds nothing (as after a start,
// or once the program that copied has quit) leaves the field as it was: the toolkit's own paste fails on
// such a clipboard and ends the program.
class CPlainTextField : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit CPlainTextField(QWidget* parent);

protected:
    void insertFromMimeData(const QMimeData* source) override;
};
} // namespace quorvane
