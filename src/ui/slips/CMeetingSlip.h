#pragma once

#include "model/DateTime.h"
#include "ui/slips/CSlip.h"

#include <QDate>
#include <QTime>

#include <optional>
#include <string>

class QDateEdit;
class QLabel;
class QPushButton;
class QTimeEdit;

namespace quorvane
{
class CAttendeeList;
class CPickListComboBox;
class IUserInteraction;

// The slip of the meeting itself: title, date, start and end time, place and the attendees with their
// "Contact By" and present marks. It loads the meeting at every reload, writes its fields back at every
// commit and when the title or place field is left, and marks the document changed only when a field
// differs from what it loaded.
class CMeetingSlip : public CSlip
{
    Q_OBJECT

public:
    CMeetingSlip(CVexdalDoc& doc, IUserInteraction& user, QWidget* parent);

    void OnUpdate(int hint, CMinutesItem* item) override;
    void TakeFocus() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Load();
    void WriteBack();
    void RefillPickList(CPickListComboBox& field);
    void ModifyAttendees();
    void InviteAttendees();
    void AddAttendee(const std::string& name, const std::string& contact, bool present);
    void Layout();

    IUserInteraction& m_user;
    QLabel* m_titleLabel;
    CPickListComboBox* m_title;
    QLabel* m_dateLabel;
    QDateEdit* m_date;
    QTimeEdit* m_start;
    QTimeEdit* m_end;
    QLabel* m_placeLabel;
    CPickListComboBox* m_place;
    QLabel* m_attendeesLabel;
    QPushButton* m_modifyAttendees;
    QPushButton* m_inviteAttendees;
    CAttendeeList* m_attendees;

    // The meeting as it was loaded, and what the pickers showed of it: a picker the user did not touch
    // gives back the loaded value, even one the picker cannot show.
    struct Loaded
    {
        std::string title;
        DateTime start;
        DateTime end;
        std::string location;
    };
    std::optional<Loaded> m_loaded;
    QDate m_shownDate;
    QTime m_shownStart;
    QTime m_shownEnd;
};
} // namespace quorvane
