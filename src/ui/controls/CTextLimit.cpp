#include "ui/controls/CTextLimit.h"

#include "model/CMinutesArchive.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QStatusTipEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace quorvane
{
namespace
{
constexpr int LIMIT = static_cast<int>(CMinutesArchive::MAX_STRING_UNITS);
} // namespace

void CTextLimit::Tell(QWidget& field)
{
    // The main window shows a status tip in its status bar; the number is written as the English text.
    QStatusTipEvent tip(QStringLiteral("The text was cut: a field holds at most %1 characters.")
                            .arg(QLocale(QLocale::English).toString(LIMIT)));
    QCoreApplication::sendEvent(field.window(), &tip);
}

void CTextLimit::Apply(QLineEdit& field)
{
    field.setMaxLength(LIMIT);
    // Emitted for a key or a paste that went past the length, and for a character the field refuses.
    QObject::connect(&field, &QLineEdit::inputRejected, &field,
                     [&field]
                     {
                         if (field.text().size() >= LIMIT)
                             Tell(field);
                     });
}

void CTextLimit::Apply(QComboBox& field)
{
    if (QLineEdit* edit = field.lineEdit())
        Apply(*edit);
}

void CTextLimit::Apply(QPlainTextEdit& field)
{
    new CTextLimit(field);
}

CTextLimit::CTextLimit(QPlainTextEdit& field) : QObject(&field), m_field(field)
{
    connect(field.document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { Cut(position, added); });
}

void CTextLimit::Cut(int position, int added)
{
    const QTextDocument& document = *m_field.document();
    const int length = document.characterCount() - 1; // without the last paragraph's end
    // Paragraph ends count twice: they are stored as CR LF.
    int excess = length + document.blockCount() - 1 - LIMIT;
    if (excess <= 0 || added <= 0)
        return;
    // Only what came in is cut, from its end.
    const int end = std::min(position + added, length);
    const int begin = std::max(0, position);
    QTextCursor cursor(m_field.document());
    cursor.setPosition(begin);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    const QString inserted = cursor.selectedText(); // paragraph ends as U+2029
    qsizetype from = inserted.size();
    while (from > 0 && excess > 0)
    {
        --from;
        excess -= inserted[from] == QChar::ParagraphSeparator ? 2 : 1;
    }
    // Never half of a pair of surrogates.
    if (from > 0 && inserted[from - 1].isHighSurrogate())
        --from;
    cursor.setPosition(begin + static_cast<int>(from));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    // One step of undo with the input it cuts.
    cursor.joinPreviousEditBlock();
    cursor.removeSelectedText();
    cursor.endEditBlock();
    Tell(m_field);
}
} // namespace quorvane
