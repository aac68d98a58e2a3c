/*
 * Offers the installed font families as a sorted list and turns the selected one into the export
 * font. The constructor fills the list and marks the font's present face; OK or a double click
 * goes through accept(), the one place that changes the stored font. Cancel therefore leaves it as
 * it was passed in.
 */
#include "ui/dialogs/CRtfFontDlg.h"

#include "ui/dialogs/DialogUnits.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvane
{
namespace
{
// The character set a face gets when the user picks it: the system's default.
constexpr std::int32_t DEFAULT_CHARSET = 1;
} // namespace

CRtfFontDlg::CRtfFontDlg(const ExportFont& font, QWidget* parent)
    : QDialog(parent), m_font(font), m_faces(new QListWidget(this))
{
    setObjectName(QStringLiteral("rtfFont"));
    setWindowTitle(QStringLiteral("Font Selection"));
    auto* label = new QLabel(
        QStringLiteral("Select the default font to be used in the exported meeting minutes:"), this);
    label->setWordWrap(true);
    label->setBuddy(m_faces);
    m_faces->setObjectName(QStringLiteral("faces"));
    m_faces->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_faces, 1);
    layout->addWidget(buttons);
    resize(DialogUnits(fontMetrics(), 209, 127).expandedTo(minimumSizeHint()));

    const QString current = QString::fromStdString(font.faceName);
    for (const QString& face : InstalledFaces())
    {
        auto* entry = new QListWidgetItem(face, m_faces);
        // Faces that differ only in case are separate entries, so more than one may match; the
        // empty selection test lets the first win. Making an entry current also selects it in
        // single selection mode, which ends the search for the rest. Without a match nothing is
        // selected.
        if (m_faces->selectedItems().isEmpty() && face.compare(current, Qt::CaseInsensitive) == 0)
        {
            m_faces->setCurrentItem(entry);
            m_faces->scrollToItem(entry, QAbstractItemView::PositionAtCenter);
        }
    }
    connect(m_faces, &QListWidget::itemDoubleClicked, this, &CRtfFontDlg::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &CRtfFontDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CRtfFontDlg::reject);
}

QStringList CRtfFontDlg::InstalledFaces()
{
    QStringList faces;
    for (const QString& family : QFontDatabase::families())
    {
        if (QFontDatabase::isPrivateFamily(family))
            continue;
        // A family offered by two foundries comes as "Name [Foundry]"; the exported face is the name.
        const qsizetype foundry = family.indexOf(QStringLiteral(" ["));
        // For "Name [Foundry]" the blank before the bracket is at 4, and left(4) gives "Name".
        // Without a bracket the index is -1 and the family is taken whole.
        faces.append(foundry > 0 ? family.left(foundry) : family);
    }
    // Cutting off the foundries can leave the same name twice, and std::unique drops only
    // neighbours. The exact comparison as tie-break brings equal names together even among others
    // that differ in case: "Arial", "arial", "Arial" sorts to "Arial", "Arial", "arial" and ends
    // as two entries.
    std::sort(faces.begin(), faces.end(),
              [](const QString& a, const QString& b)
              {
                  const int byLetter = a.compare(b, Qt::CaseInsensitive);
                  return byLetter != 0 ? byLetter < 0 : a < b;
              });
    faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
    return faces;
}

// Must store the choice before QDialog::accept() ends the dialog, since the caller reads the font
// after that.
void CRtfFontDlg::accept()
{
    const QList<QListWidgetItem*> selected = m_faces->selectedItems();
    if (!selected.isEmpty())
    {
        m_font.faceName = selected.constFirst()->text().toStdString();
        m_font.charSet = DEFAULT_CHARSET;
    }
    QDialog::accept();
}
} // namespace quorvane
