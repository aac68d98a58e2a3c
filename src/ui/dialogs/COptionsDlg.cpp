/*
 * Lets the user put together a list of folders, with a note whose wording depends on why the
 * dialog was opened. The list widget is the only store: adding and removing change its items
 * directly, and the caller reads the folders back from it once the dialog has closed. The Remove
 * button follows the current item.
 */
#include "ui/dialogs/COptionsDlg.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvane
{
namespace
{
// Only the first-use text looks at offered: the sentence about the recent files' folders is left
// out when the list starts empty, as it would describe folders that are not there.
QString Note(COptionsDlg::Purpose purpose, bool offered)
{
    const QString what = QStringLiteral("Open Actions and Find in Meetings look at the meeting files in "
                                        "these folders and their sub-folders.");
    switch (purpose)
    {
    case COptionsDlg::Purpose::CHOSEN_FOLDERS:
        return what;
    case COptionsDlg::Purpose::DEFAULT_FOLDERS:
        return what + QStringLiteral(" Until you choose, they are the folders of the recent files.");
    case COptionsDlg::Purpose::FIRST_USE:
        break;
    }
    return QStringLiteral("Which folders hold your meeting files? ") + what +
           (offered ? QStringLiteral(" To begin with, these are the folders of your recent files.")
                    : QString()) +
           QStringLiteral("\n\nCancel keeps to the folders of the recent files. Tools > Options changes the "
                          "folders at any time.");
}
} // namespace

COptionsDlg::COptionsDlg(const QStringList& folders, Purpose purpose, QWidget* parent)
    : QDialog(parent), m_list(new QListWidget(this)),
      m_remove(new QPushButton(QStringLiteral("&Remove"), this))
{
    setObjectName(QStringLiteral("optionsDialog"));
    setWindowTitle(purpose == Purpose::FIRST_USE ? QStringLiteral("Minutes Library")
                                                 : QStringLiteral("Options"));
    m_list->setObjectName(QStringLiteral("libraryFolders"));
    m_list->addItems(folders);
    auto* add = new QPushButton(QStringLiteral("&Add..."), this);
    connect(add, &QPushButton::clicked, this,
            [this]
            {
                const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Add Folder"));
                if (!folder.isEmpty())
                    AddFolder(folder);
            });
    connect(m_remove, &QPushButton::clicked, this,
            [this]
            {
                // Deleting an item also takes it out of its list widget, and deleting a null
                // pointer does nothing. The button is updated after that, when the removed item
                // can no longer be the current one.
                delete m_list->currentItem();
                UpdateButtons();
            });
    connect(m_list, &QListWidget::currentRowChanged, this, &COptionsDlg::UpdateButtons);

    auto* group = new QGroupBox(QStringLiteral("Minutes library"), this);
    auto* note = new QLabel(Note(purpose, !folders.isEmpty()), group);
    note->setWordWrap(true);
    auto* side = new QVBoxLayout;
    side->addWidget(add);
    side->addWidget(m_remove);
    side->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(m_list, 1);
    row->addLayout(side);
    auto* inGroup = new QVBoxLayout(group);
    inGroup->addWidget(note);
    inGroup->addLayout(row);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
    resize(520, 300);
    // The signal tells only of later changes of the current row, so the Remove button gets its
    // first state here.
    UpdateButtons();
}

// Returns the rows as they stand, in list order. The edits are in the list even after Cancel, so
// the caller must look at the dialog's result before using them.
QStringList COptionsDlg::Folders() const
{
    QStringList folders;
    for (int row = 0; row < m_list->count(); ++row)
        folders.append(m_list->item(row)->text());
    return folders;
}

// Cleaning the path first makes different spellings of one folder compare equal:
// "C:/Minutes//2020/" becomes "C:/Minutes/2020" and is not added a second time. The folders passed
// to the constructor are listed as they came, without this step.
void COptionsDlg::AddFolder(const QString& folder)
{
    const QString path = QDir::cleanPath(folder);
    if (m_list->findItems(path, Qt::MatchExactly).isEmpty())
        m_list->addItem(path);
    m_list->setCurrentRow(m_list->count() - 1);
}

void COptionsDlg::UpdateButtons()
{
    m_remove->setEnabled(m_list->currentItem() != nullptr);
}
} // namespace quorvane
