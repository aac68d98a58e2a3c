#include "ui/controls/CCutTextToolTip.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QToolTip>

namespace quorvane
{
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
    if (!index.isValid())
        return false;
    const QString own = index.data(Qt::ToolTipRole).toString();
    const QRect shown = m_view.visualRect(index).intersected(m_view.viewport()->rect());
    if (m_view.sizeHintForIndex(index).width() <= shown.width())
    {
        // The item's own tool tip, if it has one, shows as usual.
        if (!own.isEmpty())
            return false;
        QToolTip::hideText();
        return true;
    }
    // The whole text, then what the item has to say of its own.
    const QString text = index.data(Qt::DisplayRole).toString();
    QToolTip::showText(help.globalPos(), own.isEmpty() ? text : text + QLatin1Char('\n') + own,
                       m_view.viewport(), shown);
    return true;
}
} // namespace quorvane
