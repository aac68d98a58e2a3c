/*
 * Shows search snippets with their found words in bold. Html() turns the marks of a snippet into
 * bold tags, and the result is kept as the cell's text. paint() and sizeHint() then lay that text
 * out as a QTextDocument, so a column using this delegate must hold HTML.
 */
#include "ui/library/CMarkedTextDelegate.h"

#include "library/SearchHit.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextDocument>

namespace quorvane
{
QString CMarkedTextDelegate::Html(const std::string& snippet)
{
    QString html;
    std::size_t from = 0;
    bool marked = false;
    // Each piece between marks is escaped on its own, so nothing of the meeting's text becomes markup.
    while (from <= snippet.size())
    {
        // Looks for the begin and end marks in turn. With [ and ] for the marks, "ab[cd]e" gives
        // "ab" up to 2, "cd" from 3 to 5 and "e" from 6, where no mark is left and the loop ends.
        const std::size_t mark = snippet.find(marked ? SearchHit::MARK_END : SearchHit::MARK_BEGIN, from);
        const std::size_t end = mark == std::string::npos ? snippet.size() : mark;
        html += QString::fromStdString(snippet.substr(from, end - from)).toHtmlEscaped();
        if (mark == std::string::npos)
            break;
        html += marked ? QStringLiteral("</b>") : QStringLiteral("<b>");
        marked = !marked;
        from = mark + 1;
    }
    // A snippet that ends inside a marked word still gets its closing tag.
    if (marked)
        html += QStringLiteral("</b>");
    return html.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

void CMarkedTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString html = item.text;
    // With the text taken out, the style draws the background, selection and focus but not the raw
    // HTML.
    item.text.clear();
    QStyle* style = item.widget != nullptr ? item.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

    QTextDocument document;
    document.setDefaultFont(item.font);
    document.setHtml(html);
    document.setDocumentMargin(2);
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = item.palette;
    // The document knows nothing of the selection, so its text colour is switched here.
    if (item.state & QStyle::State_Selected)
        context.palette.setColor(QPalette::Text, item.palette.color(QPalette::HighlightedText));
    painter->save();
    painter->translate(area.topLeft());
    // The clip is in moved coordinates: an area at (40, 60) is clipped from (0, 0).
    painter->setClipRect(area.translated(-area.topLeft()));
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

// Font and margin must match those in paint(), or the text would not fit the size given here.
QSize CMarkedTextDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    QTextDocument document;
    document.setDefaultFont(item.font);
    document.setHtml(item.text);
    document.setDocumentMargin(2);
    return QSize(static_cast<int>(document.idealWidth()), static_cast<int>(document.size().height()));
}
} // namespace quorvane
