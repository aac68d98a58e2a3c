#pragma once

#include "model/Attendee.h"

#include <QDialog>

#include <cstdint>
#include <string>
#include <vector>

class CAttendeeList;
class IUserInteraction;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidgetItem;

// "Choose Contacts": edits a meeting's attendees, each a name, a "Contact By" text and a present mark. It
// works on the caller's list: OK replaces it by the rows in name order, Cancel leaves
// them alone. Names are typed in; looking them up in an address book is not offered here.
class CChooseContactsDlg : public QDialog
{
    Q_OBJECT

public:
    CChooseContactsDlg(IUserInteraction& user, std::vector<quorvane::Attendee>& attendees, QWidget* parent);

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

    IUserInteraction& m_user;
    std::vector<quorvane::Attendee>& m_attendees;
    bool m_modified = false;

    QLabel* m_prompt;
    QComboBox* m_name;
    QPushButton* m_find;
    QComboBox* m_contact;
    CAttendeeList* m_list;
};
