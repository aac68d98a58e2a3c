#include "ui/controls/CCutTextToolTip.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

void CCutTextToolTip::Install(QAbstractItemView& view)
{
    new CCutTextToolTip(view);
}

CCutTextToolTip::CCutTextToolTip(QAbstractItemView& view) : QObject(&view), m_view(view)
{
    view.viewport()->installEventFilter(this);
}

bool CCutTextToolTip::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return false;
    const auto& help = static_cast<const QHelpEvent&>(*event);
    const QModelIndex index = m_view.indexAt(help.pos());
    // An item's own tool tip comes first.
    if (!index.isValid() || index.data(Qt::ToolTipRole).isValid())
        return false;
    const QRect shown = m_view.visualRect(index).intersected(m_view.viewport()->rect());
    if (m_view.sizeHintForIndex(index).width() <= shown.width())
    {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(help.globalPos(), index.data(Qt::DisplayRole).toString(), m_view.viewport(), shown);
    return true;
}
