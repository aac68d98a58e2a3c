#pragma once

#include <QObject>

class QAbstractItemView;

namespace quorvane
{
// Shows the whole text of an item that its view cuts off (a column too narrow, a label running past the
// pane's edge) as the item's tool tip, above the item's own tool tip when it has one.
class CCutTextToolTip : public QObject
{
    Q_OBJECT

public:
    static void Install(QAbstractItemView& view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CCutTextToolTip(QAbstractItemView& view);

    QAbstractItemView& m_view;
};
} // namespace quorvane
