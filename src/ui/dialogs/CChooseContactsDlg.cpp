/*
 * Edits attendees in a list widget that serves as the working copy: Fill loads the caller's vector
 * into rows, Add, Modify and Delete change the rows, and accept writes them back. The name and
 * contact boxes supply the text for Add and Modify. Find and ShowRow search for the text in the
 * name box, first in the automation object's contacts and then, if nothing was found, in the
 * address book; ShowLookup puts the result into the boxes. The constructor sets up both sources
 * before it decides whether Find is offered.
 */
#include "ui/dialogs/CChooseContactsDlg.h"

#include "calendar/COutlookAutomation.h"
#include "contacts/CVCardIndex.h"
#include "contacts/ContactSearch.h"
#include "contacts/MakeAddressBook.h"
#include "document/CWaitCursor.h"
#include "document/IUserInteraction.h"
#include "messaging/MessagingFolders.h"
#include "ui/controls/CAttendeeList.h"
#include "ui/dialogs/DialogUnits.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quorvane
{
namespace
{
// The present mark is kept as data on column 0 of the row, so it moves with the row when the list
// is sorted.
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

// The user object and the attendee vector are kept by reference, so both must outlive the dialog.
CChooseContactsDlg::CChooseContactsDlg(IUserInteraction& user, std::vector<Attendee>& attendees,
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

    auto* add = new QPushButton(QStringLiteral("&Add"), this);
    auto* modify = new QPushButton(QStringLiteral("&Modify"), this);
    auto* remove = new QPushButton(QStringLiteral("&Delete"), this);
    add->setObjectName(QStringLiteral("add"));
    modify->setObjectName(QStringLiteral("modify"));
    remove->setObjectName(QStringLiteral("delete"));
    // Enter in the name or contact field adds the person typed there.
    add->setDefault(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // An auto-default button takes over as the dialog's default while it has the focus; OK is kept
    // from that so Add retains the role.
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
    resize(DialogUnits(fontMetrics(), 283, 177).expandedTo(minimumSizeHint()));

    connect(add, &QPushButton::clicked, this, &CChooseContactsDlg::Add);
    connect(modify, &QPushButton::clicked, this, &CChooseContactsDlg::Modify);
    connect(remove, &QPushButton::clicked, this, &CChooseContactsDlg::Delete);
    // Tied to clicks, not to changes of the current row, so the setCurrentItem calls in Add,
    // Modify and Delete start no look-up.
    connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row) { ShowRow(row); });
    connect(m_find, &QPushButton::clicked, this, &CChooseContactsDlg::Find);
    // Picking a found name looks it up at once.
    connect(m_name, &QComboBox::activated, this,
            [this](int index)
            {
                // Find searches for the text in the box, so that text has to be the picked name
                // first.
                m_name->setCurrentIndex(index);
                Find();
            });
    connect(buttons, &QDialogButtonBox::accepted, this, &CChooseContactsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CChooseContactsDlg::reject);
    Fill();
    m_automation = GetOutlookAutomation();
    // Must come before the test below: a failed connection leaves m_addressBook empty, and with no
    // automation available either, Find is then hidden.
    ConnectAddressBook();
    raise();
    // Finding needs an address book or a contacts folder; without one the dialog edits the list only.
    if ((m_automation && m_automation->IsAvailable()) || m_addressBook)
        m_prompt->setText(QStringLiteral("Enter (partial) Contacts Name and tap Find:"));
    else
        m_find->hide();
}

// Only a connected address book can still be held here, because ConnectAddressBook drops one whose
// Connect failed.
CChooseContactsDlg::~CChooseContactsDlg()
{
    if (m_addressBook)
        m_addressBook->Disconnect();
}

// Without services, without an address book to make, or after a failed connection, m_addressBook
// ends up null, which the rest of the class takes as having no address book.
void CChooseContactsDlg::ConnectAddressBook()
{
    const AutomationServices* services = GetAutomationServices();
    if (!services)
        return;
    const CWaitCursor wait(m_user);
    m_addressBook = MakeAddressBook(services->settings);
    if (!m_addressBook)
        return;
    const Result connected = m_addressBook->Connect();
    if (connected)
        return;
    // The step's fixed text, and below it which address book and why.
    m_user.ShowFailure(connected.GetFailure());
    m_addressBook.reset();
}

// Runs the free function of the same name on the text in the name box and gives it a picker,
// through which the user chooses when several names match.
ContactLookup CChooseContactsDlg::SearchAddressBook(bool silent)
{
    const IAddressBook::Picker picker = [this](const std::vector<std::string>& names, bool more)
    {
        QStringList items;
        for (const std::string& name : names)
            items.append(QString::fromStdString(name));
        bool ok = false;
        const QString chosen = QInputDialog::getItem(
            this, windowTitle(),
            more ? QStringLiteral("The first %1 names that match (there are more; type more of the name):")
                       .arg(items.size())
                 : QStringLiteral("Several names match:"),
            items, 0, false, &ok);
        // Cancel gives no value; otherwise the result is the zero-based place in names, so picking
        // B from A, B, C gives 1. The input list is not editable, so the chosen text is one of the
        // items.
        return ok ? std::optional<std::size_t>(static_cast<std::size_t>(items.indexOf(chosen)))
                  : std::nullopt;
    };
    // The qualifier is needed: unqualified, the name would find this member function. The pointer
    // is null when no address book is connected, as Find and ShowRow call this without checking.
    return quorvane::SearchAddressBook(m_addressBook.get(), m_name->currentText().toStdString(), silent,
                                       m_user, picker);
}

// Applies the three parts of a result independently: a part the look-up did not supply leaves its
// box as it was.
void CChooseContactsDlg::ShowLookup(const ContactLookup& lookup)
{
    if (!lookup.names.empty())
    {
        // In the order the look-up gives: its first name is the one whose choices it offers.
        QStringList names;
        for (const std::string& name : lookup.names)
            names.append(QString::fromStdString(name));
        m_name->clear();
        m_name->addItems(names);
        m_name->setCurrentIndex(0);
    }
    // Has to follow the filling of the list, because setCurrentIndex(0) writes the first name into
    // the field and would overwrite this text.
    if (lookup.name)
        m_name->setEditText(QString::fromStdString(*lookup.name));
    // The flag tells "there are no choices", which empties the list, from "leave the choices
    // alone".
    if (lookup.choicesReplaced)
    {
        m_contact->clear();
        for (const std::string& choice : lookup.choices)
            m_contact->addItem(QString::fromStdString(choice));
        if (!lookup.choices.empty())
            m_contact->setCurrentIndex(0);
    }
}

// Reports only when the parent's top-level window is a QMainWindow; otherwise it returns before
// TakeUnreadable is called. With nothing to report, the message already in the status bar stays.
void CChooseContactsDlg::ReportUnreadableFiles()
{
    const AutomationServices* services = GetAutomationServices();
    auto* frame = qobject_cast<QMainWindow*>(parentWidget() ? parentWidget()->window() : nullptr);
    if (!services || !frame)
        return;
    const std::string folder = ContactsFolder(services->settings);
    QStringList texts;
    for (const Failure& failure : CVCardIndex::ForFolder(folder)->TakeUnreadable())
        texts.append(QString::fromStdString(failure.text + " " + failure.reason));
    if (!texts.isEmpty())
        frame->statusBar()->showMessage(texts.join(QLatin1Char(' ')));
}

void CChooseContactsDlg::Find()
{
    // The lambda ends the life of the CWaitCursor with this first search, before SearchAddressBook
    // can open its picker.
    ContactLookup lookup = [this]
    {
        const CWaitCursor wait(m_user);
        return SearchOutlookContacts(m_automation ? m_automation->GetContacts() : nullptr,
                                     m_name->currentText().toStdString(), false);
    }();
    ShowLookup(lookup);
    if (!lookup.found)
    {
        // This reads the name box again, so it searches for whatever the ShowLookup above left
        // there.
        lookup = SearchAddressBook(false);
        ShowLookup(lookup);
    }
    ReportUnreadableFiles();
    // By now lookup holds the last search made. The notice is left out when that result says the
    // user has already been told.
    if (!lookup.found && !lookup.told)
        m_user.ShowMessage("No match was found", "Notice", MessageIcon::Warning,
                           IUserInteraction::Buttons::Ok);
}

// An attendee without a name gets no row, and since accept rebuilds the vector from the rows, OK
// drops that attendee.
void CChooseContactsDlg::Fill()
{
    m_name->clearEditText();
    m_contact->clearEditText();
    m_list->clear();
    for (const Attendee& attendee : m_attendees)
    {
        if (!attendee.name.empty())
            InsertRow(QString::fromStdString(attendee.name), QString::fromStdString(attendee.contactBy),
                      attendee.present);
    }
}

// Sorts after each insertion, so the new row may land anywhere; callers work with the returned
// pointer, which stays valid, and not with a position.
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

// A row can be current without being selected, for example after the selection was cleared; such a
// row does not count, so Modify and Delete ask for a choice first.
QTreeWidgetItem* CChooseContactsDlg::SelectedRow() const
{
    QTreeWidgetItem* row = m_list->currentItem();
    return row != nullptr && row->isSelected() ? row : nullptr;
}

void CChooseContactsDlg::Tell(const char* text, const char* caption)
{
    m_user.ShowMessage(text, caption, MessageIcon::Information, IUserInteraction::Buttons::Ok);
}

void CChooseContactsDlg::Add()
{
    const QString name = m_name->currentText();
    if (name.isEmpty())
    {
        Tell("Enter a Contact Name first.", "Before Adding");
        return;
    }
    // A person added here starts as present (1). The name is not compared with existing rows, so
    // adding the same one twice gives two rows.
    m_list->setCurrentItem(InsertRow(name, m_contact->currentText(), 1));
    m_modified = true;
}

// Replaces the row instead of changing it in place, so that InsertRow sorts it under its new name.
// Both checks come before the delete, so a refused change loses nothing.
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
    // Read before the row is deleted. Any value but 1 becomes 0, so a mark of 2 turns into 0 here,
    // while accept passes the mark of an untouched row on unchanged.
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
    // Qt makes a neighbouring row current when the current one goes. Clearing both current row and
    // selection keeps a second click on Delete from removing that neighbour.
    m_list->setCurrentItem(nullptr);
    m_list->clearSelection();
    m_modified = true;
}

// Shows the clicked row in the boxes and fills their lists from the same two searches as Find, but
// without a notice when nothing matches. The name is written first because the searches read it
// from the box.
void CChooseContactsDlg::ShowRow(QTreeWidgetItem* row)
{
    if (row == nullptr)
        return;
    m_name->clear();
    m_name->setEditText(row->text(0));
    m_contact->clear();
    // The lists offer what the look-ups find for the row's name; the boxes show the row.
    ContactLookup lookup = [this]
    {
        const CWaitCursor wait(m_user);
        return SearchOutlookContacts(m_automation ? m_automation->GetContacts() : nullptr,
                                     m_name->currentText().toStdString(), true);
    }();
    if (!lookup.found)
        lookup = SearchAddressBook(true);
    ReportUnreadableFiles();
    ShowLookup(lookup);
    // ShowLookup may have put another name or contact into the fields. The row's own texts go back
    // in, so that Modify without further typing keeps them.
    m_name->setEditText(row->text(0));
    m_contact->setEditText(row->text(1));
}

// The one place where the caller's vector changes; reject never touches it. It is rebuilt even
// when IsModified is false, so attendees passed as B, A come back as A, B.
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
} // namespace quorvane
