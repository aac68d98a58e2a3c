#pragma once

#include <QTreeWidget>

namespace quorvane
{
// The list of attendees as the meeting slip and the contacts chooser show it: one row per person, with
// the columns "Name" and "Contact By", one row selected at a time, rows kept in name order by the owner.
// The name column is at least NAME_WIDTH wide and widens to the longest name; a name cut off all the same
// shows whole as its tool tip.
class CAttendeeList : public QTreeWidget
{
    Q_OBJECT

public:
    static constexpr int NAME_WIDTH = 100;
    static constexpr int CONTACT_WIDTH = 250;

    explicit CAttendeeList(QWidget* parent);
    ~CAttendeeList() override;

private:
    void ScheduleFit();

    bool m_fitPending = false;
};
} // namespace quorvane
