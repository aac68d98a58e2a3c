#include "richtext/CPrintLayout.h"

#include "richtext/ChangeImages.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace quorvane
{
namespace
{
// Margins of the printed page in twips.
constexpr int MARGIN_LEFT = 1334;
constexpr int MARGIN_TOP = 1334;
constexpr int MARGIN_RIGHT = 1334;
constexpr int MARGIN_BOTTOM = 667;
constexpr double LAYOUT_DPI = 96;
constexpr double EPSILON = 0.01;

// The document is laid out at a fixed resolution and scaled to the device, so that the layout does not
// depend on the screen and a long document stays within the layout's coordinate range.
QPaintDevice& LayoutDevice()
{
    static QImage device = []
    {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(LAYOUT_DPI / 0.0254));
        image.setDotsPerMeterY(qRound(LAYOUT_DPI / 0.0254));
        return image;
    }();
    return device;
}

struct Span
{
    double top;
    double bottom;
};

QFont FooterFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8);
    return font;
}

// Pictures pasted at screen size (a screenshot) would run off the paper: each is scaled down, keeping its
// proportions, to the column's width and to a page's height. None is made larger.
void FitPictures(QTextDocument& document, double columnWidth, double pageHeight)
{
    ChangeImages(
        document,
        [columnWidth, pageHeight](QTextImageFormat& format)
        {
            const double width = format.width();
            const double height = format.height();
            if (width <= 0 || height <= 0)
                return false;
            // The picture stands on a line of its own height plus the text's descent below the
            // baseline.
            const double descent = QFontMetricsF(format.font(), &LayoutDevice()).descent() + 1;
            const double scale = std::min({1.0, columnWidth / width, (pageHeight - descent) / height});
            if (scale >= 1)
                return false;
            format.setWidth(width * scale);
            format.setHeight(height * scale);
            return true;
        });
}
} // namespace

int CPrintLayout::TextWidthTwips()
{
    return int(std::lround(QPageSize(QPageSize::A4).definitionSize().width() * 1440 / 25.4)) - MARGIN_LEFT -
           MARGIN_RIGHT;
}

CPrintLayout::CPrintLayout(QTextDocument& document, const QPagedPaintDevice& device) : m_document(document)
{
    const int dpiX = device.logicalDpiX();
    const int dpiY = device.logicalDpiY();
    const QPageLayout pageLayout = device.pageLayout();
    const QRect full = pageLayout.fullRectPixels(dpiY);
    const QRect paintable = pageLayout.paintRectPixels(dpiY);
    // The paper in the painter's coordinates, whose origin is the corner of the printable area.
    const QRectF paper = QRectF(full).translated(-paintable.topLeft());
    m_textRect = paper.adjusted(MARGIN_LEFT * dpiX / 1440.0, MARGIN_TOP * dpiY / 1440.0,
                                -MARGIN_RIGHT * dpiX / 1440.0, -MARGIN_BOTTOM * dpiY / 1440.0);
    m_drawingArea = QRectF(0, 0, device.width(), device.height());
    m_dotsPerMmX = dpiX / 25.4;
    m_dotsPerMmY = dpiY / 25.4;
    // The footer stands two lines and 10 mm above the drawing area's foot, higher than the bottom margin
    // reaches: the text ends a line's gap above it, so that the number never prints over the last line.
    const QFontMetricsF footer(FooterFont(), &device);
    m_footerTop = m_drawingArea.bottom() - 2 * footer.height() - 10 * m_dotsPerMmY;
    m_textRect.setBottom(
        std::max(m_textRect.top() + 1, std::min(m_textRect.bottom(), m_footerTop - footer.height())));
    m_scaleX = dpiX / LAYOUT_DPI;
    m_scaleY = dpiY / LAYOUT_DPI;

    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    {
        if (block.blockFormat().pageBreakPolicy() == QTextFormat::PageBreak_Auto)
            continue;
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
    document.setDocumentMargin(0);
    document.documentLayout()->setPaintDevice(&LayoutDevice());
    const double columnWidth = std::max(1.0, m_textRect.width() / m_scaleX);
    FitPictures(document, columnWidth, std::max(1.0, m_textRect.height() / m_scaleY));
    document.setTextWidth(columnWidth);
    Paginate();
}

void CPrintLayout::Paginate()
{
    QAbstractTextDocumentLayout* layout = m_document.documentLayout();
    layout->documentSize(); // lays the whole document out
    std::vector<Span> lines;
    std::vector<Span> markers;
    double end = 0;
    for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next())
    {
        const QTextLayout* textLayout = block.layout();
        if (!textLayout || textLayout->lineCount() == 0)
            continue;
        const double top = layout->blockBoundingRect(block).top();
        const Span span{top + textLayout->lineAt(0).y(),
                        top + textLayout->lineAt(textLayout->lineCount() - 1).rect().bottom()};
        if (block.text() == QLatin1String(PAGE_MARKER))
        {
            markers.push_back(span);
            continue;
        }
        for (int i = 0; i < textLayout->lineCount(); ++i)
        {
            const QRectF line = textLayout->lineAt(i).rect();
            lines.push_back(Span{top + line.top(), top + line.bottom()});
        }
        end = std::max(end, span.bottom);
    }
    end = std::max(end, markers.empty() ? 0.0 : markers.back().bottom);
    const auto byTop = [](const Span& a, const Span& b) { return a.top < b.top; };
    std::sort(markers.begin(), markers.end(), byTop);
    // Table cells put their lines beside each other; in order of height each page looks at its own lines.
    std::sort(lines.begin(), lines.end(), byTop);

    const double pageHeight = std::max(1.0, m_textRect.height() / m_scaleY);
    double y = 0;
    size_t marker = 0;
    for (;;)
    {
        const double limit = y + pageHeight;
        while (marker < markers.size() && markers[marker].top < y - EPSILON)
            ++marker;
        double next;
        if (marker < markers.size() && markers[marker].top <= limit + EPSILON)
        {
            // The page ends with the paragraph before the marker, however much room is left.
            m_pages.emplace_back(y, markers[marker].top);
            next = markers[marker].bottom;
            ++marker;
        }
        else
        {
            // The page ends in front of the first line that does not fit; a line taller than a page is cut.
            double cut = limit;
            const auto first = std::upper_bound(lines.begin(), lines.end(), Span{y + EPSILON, 0}, byTop);
            for (auto line = first; line != lines.end() && line->top < limit; ++line)
            {
                if (line->top < cut && line->bottom > limit + EPSILON)
                    cut = line->top;
            }
            m_pages.emplace_back(y, cut);
            next = cut;
        }
        if (next >= end - EPSILON)
            break;
        y = next;
    }
}

void CPrintLayout::PaintPage(QPainter& painter, int page) const
{
    if (page < 1 || page > PageCount())
        return;
    const auto [top, bottom] = m_pages[page - 1];
    if (bottom - top > 1) // a page between two markers holds no text, and an empty clip would draw it all
        PaintText(painter, top, bottom);
    PaintFooter(painter, page);
}

void CPrintLayout::PaintText(QPainter& painter, double top, double bottom) const
{
    painter.save();
    painter.translate(m_textRect.topLeft());
    painter.scale(m_scaleX, m_scaleY);
    painter.translate(0, -top);
    const double width = m_textRect.width() / m_scaleX;
    // Only the text of this page is drawn; wide tables and pictures may reach into the side margins.
    const QRectF clip(-width, top, 3 * width, bottom - top);
    painter.setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext context;
    // Lines that only touch the page's edges belong to the neighbouring pages.
    context.clip = clip.adjusted(0, 0.5, 0, -0.5);
    context.palette.setColor(QPalette::Text, Qt::black);
    m_document.documentLayout()->draw(&painter, context);
    painter.restore();
}

void CPrintLayout::PaintFooter(QPainter& painter, int page) const
{
    painter.save();
    painter.setFont(FooterFont());
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(painter.font(), painter.device());
    const QString text = QStringLiteral("Page %1").arg(page);
    const double left = m_drawingArea.right() - metrics.horizontalAdvance(text) - 20 * m_dotsPerMmX;
    painter.drawText(QPointF(left, m_footerTop + metrics.ascent()), text);
    painter.restore();
}

bool CPrintLayout::Print(QPagedPaintDevice& device, const std::function<bool(int page)>& beforePage) const
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int page = 1; page <= PageCount(); ++page)
    {
        if (beforePage && !beforePage(page))
            return false;
        if (page > 1 && !device.newPage())
            return false;
        PaintPage(painter, page);
    }
    return painter.end();
}
} // namespace quorvane
