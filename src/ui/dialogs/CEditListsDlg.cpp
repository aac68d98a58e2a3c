/*
 * Edits four pick lists, one at a time, on the dialog's own copy of them. ShowList points m_shown
 * at the chosen list and fills the rows from it; WriteBack stores the rows in that list again.
 * Each button handler ends with WriteBack, so the copy is up to date after every click, and
 * switching lists stores the old rows before it loads the new ones. The lists passed in by the
 * caller are not changed here.
 */
#include "ui/dialogs/CEditListsDlg.h"

#include "document/IUserInteraction.h"
#include "ui/dialogs/DialogUnits.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvane
{
namespace
{
// Auto-default is switched off so that a row button does not become the dialog's default when it
// gets the focus.
QPushButton* MakeButton(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}
} // namespace

CEditListsDlg::CEditListsDlg(const PickLists& lists, IUserInteraction& user, QWidget* parent)
    : QDialog(parent), m_user(user), m_lists(lists), m_choice(new QComboBox(this)),
      m_items(new QListWidget(this))
{
    setObjectName(QStringLiteral("editLists"));
    setWindowTitle(QStringLiteral("Edit Lists"));
    m_choice->setObjectName(QStringLiteral("list"));
    // The order must match the cases in ListAt, which picks the list by this index.
    m_choice->addItems({QStringLiteral("Meeting Titles"), QStringLiteral("Meeting Locations"),
                        QStringLiteral("Agenda Titles"), QStringLiteral("Action Titles")});
    m_items->setObjectName(QStringLiteral("items"));
    m_items->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* select = new QLabel(QStringLiteral("Select List:"), this);
    select->setBuddy(m_choice);
    auto* enter = new QLabel(QStringLiteral("Enter List Items:"), this);
    enter->setBuddy(m_items);
    QPushButton* add = MakeButton(QStringLiteral("New"), "new", this);
    QPushButton* edit = MakeButton(QStringLiteral("Edit"), "edit", this);
    QPushButton* remove = MakeButton(QStringLiteral("Delete"), "delete", this);
    QPushButton* up = MakeButton(QStringLiteral("Up"), "up", this);
    QPushButton* down = MakeButton(QStringLiteral("Down"), "down", this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));

    auto* grid = new QGridLayout;
    grid->addWidget(select, 0, 0, 1, 3);
    grid->addWidget(m_choice, 1, 0, 1, 3);
    grid->addWidget(enter, 2, 0);
    grid->addWidget(add, 2, 1);
    grid->addWidget(edit, 2, 2);
    grid->addWidget(m_items, 3, 0, 1, 3);
    auto* moves = new QHBoxLayout;
    moves->addWidget(remove);
    moves->addStretch();
    moves->addWidget(up);
    moves->addWidget(down);
    grid->addLayout(moves, 4, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    resize(DialogUnits(fontMetrics(), 157, 186).expandedTo(minimumSizeHint()));

    connect(add, &QPushButton::clicked, this, &CEditListsDlg::OnNew);
    connect(edit, &QPushButton::clicked, this, &CEditListsDlg::OnEdit);
    connect(remove, &QPushButton::clicked, this, &CEditListsDlg::OnDelete);
    connect(up, &QPushButton::clicked, this, [this] { OnMove(-1); });
    connect(down, &QPushButton::clicked, this, [this] { OnMove(1); });
    connect(buttons, &QDialogButtonBox::accepted, this, &CEditListsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CEditListsDlg::reject);

    // The first list is loaded before currentIndexChanged is connected, so setting up the box
    // triggers no WriteBack.
    ShowList(0);
    m_items->setCurrentRow(0);
    connect(m_choice, &QComboBox::currentIndexChanged, this,
            [this](int index)
            {
                // WriteBack stores into the list m_shown points at, and ShowList moves that
                // pointer and clears the rows, so the order cannot be swapped.
                WriteBack();
                ShowList(index);
            });
}

// Returns a reference into m_lists, so m_shown stays valid as long as the dialog. Index 0 and any
// index outside 1 to 3 give the meeting titles.
std::vector<std::string>& CEditListsDlg::ListAt(int index)
{
    switch (index)
    {
    case 1:
        return m_lists.meetingLocations;
    case 2:
        return m_lists.agendaTitles;
    case 3:
        return m_lists.actionTitles;
    default:
        return m_lists.meetingTitles;
    }
}

void CEditListsDlg::ShowList(int index)
{
    m_shown = &ListAt(index);
    m_items->clear();
    for (const std::string& entry : *m_shown)
        m_items->addItem(QString::fromStdString(entry));
}

// Rebuilds the whole list from the rows, which carries over additions, changed texts, deletions
// and order alike.
void CEditListsDlg::WriteBack()
{
    if (m_shown == nullptr)
        return;
    m_shown->clear();
    for (int row = 0; row < m_items->count(); ++row)
        m_shown->push_back(m_items->item(row)->text().toStdString());
}

// Goes by the selection, not the current row, because the handlers clear the selection but may
// leave a row current. With nothing selected it tells the user, under the given caption, and
// returns no value.
std::optional<int> CEditListsDlg::SelectedRow(const char* caption)
{
    const QList<QListWidgetItem*> selected = m_items->selectedItems();
    if (!selected.isEmpty())
        return m_items->row(selected.constFirst());
    m_user.ShowMessage("Select an item in the list first", caption, MessageIcon::Information,
                       IUserInteraction::Buttons::Ok);
    return std::nullopt;
}

// Cancel and a text of blanks alone both give no value, so OnEdit then keeps the old entry. "
// Budget " comes back as "Budget ".
std::optional<QString> CEditListsDlg::AskText(CEditTextDlg::Mode mode, const QString& text)
{
    CEditTextDlg dialog(mode, text, this);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    QString answer = dialog.Text();
    qsizetype blanks = 0;
    while (blanks < answer.size() && answer[blanks].isSpace())
        ++blanks;
    answer.remove(0, blanks); // blanks at the end are the user's
    if (answer.isEmpty())
        return std::nullopt;
    return answer;
}

void CEditListsDlg::OnNew()
{
    if (const std::optional<QString> text = AskText(CEditTextDlg::Mode::New, QString()))
        m_items->addItem(*text);
    m_items->clearSelection();
    WriteBack();
}

void CEditListsDlg::OnEdit()
{
    const std::optional<int> row = SelectedRow("Before Editing");
    if (row)
    {
        QListWidgetItem* entry = m_items->item(*row);
        if (const std::optional<QString> text = AskText(CEditTextDlg::Mode::Edit, entry->text()))
            entry->setText(*text);
        m_items->clearSelection();
    }
    WriteBack();
}

void CEditListsDlg::OnDelete()
{
    if (const std::optional<int> row = SelectedRow("Before Deleting"))
    {
        // takeItem hands ownership of the entry to the caller, so it has to be deleted here.
        delete m_items->takeItem(*row);
        m_items->clearSelection();
    }
    WriteBack();
}

void CEditListsDlg::OnMove(int step)
{
    const std::optional<int> row = SelectedRow("Before Moving");
    // Without a selected row the target is -1, the same as moving row 0 up; in a list of 4, moving
    // row 3 down gives 4. The range check turns all of these away.
    const int target = row ? *row + step : -1;
    if (row && target >= 0 && target < m_items->count())
    {
        // The entry is taken out before insertItem runs, so target counts in the shortened list:
        // moving A down in A, B, C leaves B, C, and inserting at 1 gives B, A, C.
        m_items->insertItem(target, m_items->takeItem(*row));
        // The moved entry stays selected, so repeated clicks on Up or Down carry it further.
        m_items->setCurrentRow(target);
    }
    WriteBack();
}
} // namespace quorvane
