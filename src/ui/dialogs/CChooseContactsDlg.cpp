#include "ui/dialogs/CChooseContactsDlg.h"

#include "document/IUserInteraction.h"
#include "ui/controls/CAttendeeList.h"
#include "ui/dialogs/DialogUnits.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{
constexpr int PRESENT_ROLE = Qt::UserRole;

QComboBox* MakeBox(const QString& name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}
} // namespace

CChooseContactsDlg::CChooseContactsDlg(IUserInteraction& user, std::vector<quorvane::Attendee>& attendees,
                                       QWidget* parent)
    : QDialog(parent), m_user(user), m_attendees(attendees),
      m_prompt(new QLabel(QStringLiteral("Enter Contacts Name:"), this)),
      m_name(MakeBox(QStringLiteral("name"), this)), m_find(new QPushButton(QStringLiteral("&Find"), this)),
      m_contact(MakeBox(QStringLiteral("contact"), this)), m_list(new CAttendeeList(this))
{
    setObjectName(QStringLiteral("chooseContacts"));
    setWindowTitle(QStringLiteral("Choose Contacts"));
    m_prompt->setObjectName(QStringLiteral("prompt"));
    m_find->setObjectName(QStringLiteral("find"));
    // Finding needs an address book or a contacts folder; without one the dialog edits the list only.
    m_find->hide();

    auto* add = new QPushButton(QStringLiteral("&Add"), this);
    auto* modify = new QPushButton(QStringLiteral("&Modify"), this);
    auto* remove = new QPushButton(QStringLiteral("&Delete"), this);
    add->setObjectName(QStringLiteral("add"));
    modify->setObjectName(QStringLiteral("modify"));
    remove->setObjectName(QStringLiteral("delete"));
    // Enter in the name or contact field adds the person typed there.
    add->setDefault(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setAutoDefault(false);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));

    auto* grid = new QGridLayout;
    grid->addWidget(m_prompt, 0, 0, 1, 2);
    grid->addWidget(m_name, 1, 0);
    grid->addWidget(m_find, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Contact By:"), this), 2, 0, 1, 2);
    grid->addWidget(m_contact, 3, 0);
    auto* rowButtons = new QVBoxLayout;
    rowButtons->addWidget(add);
    rowButtons->addWidget(modify);
    rowButtons->addWidget(remove);
    rowButtons->addStretch();
    grid->addWidget(m_list, 4, 0);
    grid->addLayout(rowButtons, 4, 1);
    grid->setRowStretch(4, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    resize(quorvane::DialogUnits(fontMetrics(), 283, 177).expandedTo(minimumSizeHint()));

    connect(add, &QPushButton::clicked, this, &CChooseContactsDlg::Add);
    connect(modify, &QPushButton::clicked, this, &CChooseContactsDlg::Modify);
    connect(remove, &QPushButton::clicked, this, &CChooseContactsDlg::Delete);
    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row) { ShowRow(row); });
    connect(buttons, &QDialogButtonBox::accepted, this, &CChooseContactsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CChooseContactsDlg::reject);
    Fill();
}

void CChooseContactsDlg::Fill()
{
    m_name->clearEditText();
    m_contact->clearEditText();
    m_list->clear();
    for (const quorvane::Attendee& attendee : m_attendees)
    {
        if (!attendee.name.empty())
            InsertRow(QString::fromStdString(attendee.name), QString::fromStdString(attendee.contactBy),
                      attendee.present);
    }
}

QTreeWidgetItem* CChooseContactsDlg::InsertRow(const QString& name, const QString& contact,
                                               std::int32_t present)
{
    auto* row = new QTreeWidgetItem(m_list);
    row->setText(0, name);
    row->setText(1, contact);
    row->setData(0, PRESENT_ROLE, present);
    m_list->sortItems(0, Qt::AscendingOrder);
    return row;
}

QTreeWidgetItem* CChooseContactsDlg::SelectedRow() const
{
    QTreeWidgetItem* row = m_list->currentItem();
    return row != nullptr && row->isSelected() ? row : nullptr;
}

void CChooseContactsDlg::Tell(const char* text, const char* caption)
{
    m_user.ShowMessage(text, caption, quorvane::MessageIcon::Information, IUserInteraction::Buttons::Ok);
}

void CChooseContactsDlg::Add()
{
    const QString name = m_name->currentText();
    if (name.isEmpty())
    {
        Tell("Enter a Contact Name first.", "Before Adding");
        return;
    }
    m_list->setCurrentItem(InsertRow(name, m_contact->currentText(), 1));
    m_modified = true;
}

void CChooseContactsDlg::Modify()
{
    QTreeWidgetItem* row = SelectedRow();
    if (row == nullptr)
    {
        Tell("Select an item in the list first.", "Before Modifying");
        return;
    }
    const QString name = m_name->currentText();
    if (name.isEmpty())
    {
        Tell("Enter a Contact Name first.", "Before Adding");
        return;
    }
    const std::int32_t present = row->data(0, PRESENT_ROLE).toInt() == 1 ? 1 : 0;
    delete row;
    m_list->setCurrentItem(InsertRow(name, m_contact->currentText(), present));
    m_modified = true;
}

void CChooseContactsDlg::Delete()
{
    QTreeWidgetItem* row = SelectedRow();
    if (row == nullptr)
    {
        Tell("Select an item in the list first.", "Before Deleting");
        return;
    }
    delete row;
    m_list->setCurrentItem(nullptr);
    m_list->clearSelection();
    m_modified = true;
}

void CChooseContactsDlg::ShowRow(QTreeWidgetItem* row)
{
    if (row == nullptr)
        return;
    m_name->clear();
    m_name->setEditText(row->text(0));
    m_contact->clear();
    m_contact->setEditText(row->text(1));
}

void CChooseContactsDlg::accept()
{
    m_attendees.clear();
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
    {
        const QTreeWidgetItem* row = m_list->topLevelItem(i);
        m_attendees.push_back(
            {row->text(0).toStdString(), row->text(1).toStdString(), row->data(0, PRESENT_ROLE).toInt()});
    }
    QDialog::accept();
}
