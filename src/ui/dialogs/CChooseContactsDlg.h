#pragma once

#include "model/Attendee.h"

#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidgetItem;

namespace quorvane
{
class CAttendeeList;
class COutlookAutomation;
class IUserInteraction;

class IAddressBook;
struct ContactLookup;

// "Choose Contacts": edits a meeting's attendees, each a name, a "Contact By" text and a present mark. It
// works on the caller's list: OK replaces it by the rows in name order, Cancel leaves them alone. A typed
// name is looked up in the contacts folder (through the automation object) and the address book, when
// either is there; otherwise Find is hidden and names are typed in.
class CChooseContactsDlg : public QDialog
{
    Q_OBJECT

public:
    CChooseContactsDlg(IUserInteraction& user, std::vector<Attendee>& attendees, QWidget* parent);
    ~CChooseContactsDlg() override;

    // Whether Add, Modify or Delete changed the rows.
    bool IsModified() const { return m_modified; }

    void accept() override;

private:
    void Fill();
    void Add();
    void Modify();
    void Delete();
    void ShowRow(QTreeWidgetItem* row);
    QTreeWidgetItem* SelectedRow() const;
    QTreeWidgetItem* InsertRow(const QString& name, const QString& contact, std::int32_t present);
    void Tell(const char* text, const char* caption);
    void ConnectAddressBook();
    void Find();
    // Names in the main window's status bar the contacts files that could not be read, each once.
    void ReportUnreadableFiles();
    void ShowLookup(const ContactLookup& lookup);
    ContactLookup SearchAddressBook(bool silent);

    IUserInteraction& m_user;
    std::vector<Attendee>& m_attendees;
    bool m_modified = false;
    COutlookAutomation* m_automation = nullptr;
    std::unique_ptr<IAddressBook> m_addressBook;

    QLabel* m_prompt;
    QComboBox* m_name;
    QPushButton* m_find;
    QComboBox* m_contact;
    CAttendeeList* m_list;
};
} // namespace quorvane
