#pragma once

#include <QStyledItemDelegate>

namespace quorvane
{
// Draws a cell's text as rich text, so the words a search found show in bold.
class CMarkedTextDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The snippet's plain text made safe for rich text, its marked words in bold.
    static QString Html(const std::string& snippet);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
} // namespace quorvane
