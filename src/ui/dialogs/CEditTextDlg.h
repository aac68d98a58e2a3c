#pragma once

#include <QDialog>

class QLineEdit;

namespace quorvane
{
// The one-line text of a pick list entry: "New" starts empty, "Edit" starts with the entry's text.
class CEditTextDlg : public QDialog
{
    Q_OBJECT

public:
    enum class Mode
    {
        New,
        Edit
    };

    CEditTextDlg(Mode mode, const QString& text, QWidget* parent);

    QString Text() const;

private:
    QLineEdit* m_text;
};
} // namespace quorvane
