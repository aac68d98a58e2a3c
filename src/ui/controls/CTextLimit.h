#pragma once

#include <QObject>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace quorvane
{
// Keeps a text field within the longest text the meeting file can store, so that nothing is cut when the
// meeting is saved: typing past it does nothing, and a paste or drop goes in only as far as it fits. The
// status bar of the field's window says so whenever input was refused or cut.
class CTextLimit : public QObject
{
    Q_OBJECT

public:
    static void Apply(QLineEdit& field);
    // The field's text field, when it has one.
    static void Apply(QComboBox& field);
    // Each line break is stored as CR LF, two characters of the limit.
    static void Apply(QPlainTextEdit& field);

private:
    explicit CTextLimit(QPlainTextEdit& field);
    void Cut(int position, int added);
    static void Tell(QWidget& field);

    QPlainTextEdit& m_field;
};
} // namespace quorvane
