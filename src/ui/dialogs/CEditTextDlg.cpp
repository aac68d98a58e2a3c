/*
 * Puts one line edit between a prompt and OK and Cancel, and hands back whatever stands in it. The
 * caller runs the dialog and reads the text afterwards; nothing is trimmed or checked here, so OK
 * accepts an empty line too.
 */
#include "ui/dialogs/CEditTextDlg.h"

#include "ui/dialogs/DialogUnits.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvane
{
// The mode changes only the wording. The text is shown as given in both modes, so a caller that
// wants an empty field must pass an empty text.
CEditTextDlg::CEditTextDlg(Mode mode, const QString& text, QWidget* parent)
    : QDialog(parent), m_text(new QLineEdit(text, this))
{
    const bool isNew = mode == Mode::New;
    setObjectName(QStringLiteral("editText"));
    setWindowTitle(isNew ? QStringLiteral("New") : QStringLiteral("Edit"));
    auto* label = new QLabel(isNew ? QStringLiteral("Enter Text:") : QStringLiteral("Modify Text:"), this);
    label->setObjectName(QStringLiteral("prompt"));
    label->setBuddy(m_text);
    m_text->setObjectName(QStringLiteral("text"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_text);
    layout->addStretch();
    layout->addWidget(buttons);
    resize(DialogUnits(fontMetrics(), 128, 65).expandedTo(minimumSizeHint()));

    connect(buttons, &QDialogButtonBox::accepted, this, &CEditTextDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CEditTextDlg::reject);
}

QString CEditTextDlg::Text() const
{
    return m_text->text();
}
} // namespace quorvane
