#include "ui/controls/CAttendeeList.h"

#include <QHeaderView>

CAttendeeList::CAttendeeList(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("attendees"));
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Contact By")});
    setColumnWidth(0, 100);
    setColumnWidth(1, 250);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionsClickable(false);
}
