#pragma once

#include <QTreeWidget>

// The list of attendees as the meeting slip and the contacts chooser show it: one row per person, with
// the columns "Name" and "Contact By", one row selected at a time, rows kept in name order by the owner.
class CAttendeeList : public QTreeWidget
{
    Q_OBJECT

public:
    explicit CAttendeeList(QWidget* parent);
};
