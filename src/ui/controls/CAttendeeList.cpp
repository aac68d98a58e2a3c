/*
 * Sets up a read-only, two-column list and refits its name column whenever the model reports new
 * rows, changed data or a reset. Those signals only schedule the fit, and the measuring happens
 * later from the event loop.
 */
#include "ui/controls/CAttendeeList.h"

#include "ui/controls/CCutTextToolTip.h"

#include <QHeaderView>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace quorvane
{
CAttendeeList::CAttendeeList(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("attendees"));
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Contact By")});
    setColumnWidth(0, NAME_WIDTH);
    setColumnWidth(1, CONTACT_WIDTH);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionsClickable(false);
    CCutTextToolTip::Install(*this);
    connect(model(), &QAbstractItemModel::rowsInserted, this, &CAttendeeList::ScheduleFit);
    connect(model(), &QAbstractItemModel::dataChanged, this, &CAttendeeList::ScheduleFit);
    connect(model(), &QAbstractItemModel::modelReset, this, &CAttendeeList::ScheduleFit);
}

CAttendeeList::~CAttendeeList()
{
    // The list's own destruction empties its model, after this part of it is gone.
    disconnect(model(), nullptr, this, nullptr);
}

void CAttendeeList::ScheduleFit()
{
    // Once for a whole fill of the list.
    if (std::exchange(m_fitPending, true))
        return;
    // Rows added in one go share a single fit, as the zero timer fires only back in the event
    // loop. With the list as context, the call is dropped if the list dies first.
    QTimer::singleShot(0, this,
                       [this]
                       {
                           m_fitPending = false;
                           // A hint of 80 gives 100, one of 140 gives 140.
                           setColumnWidth(0, std::max(NAME_WIDTH, sizeHintForColumn(0)));
                       });
}
} // namespace quorvane
