#pragma once

#include <QRectF>

#include <functional>

#include <utility>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

namespace quorvane
{
// Prints a QTextDocument on the pages of a printer or PDF writer as the minutes are printed: text between
// fixed margins, a page ending at each page-marker paragraph (which is never drawn) and "Page N" at the
// foot of every page.
class CPrintLayout
{
public:
    // The document becomes the printed one: it is laid out for the page width, and its own page breaks give
    // way to the page markers.
    CPrintLayout(QTextDocument& document, const QPagedPaintDevice& device);

    int PageCount() const { return int(m_pages.size()); }
    // Paints page number `page` (from 1) with a painter that is active on the device.
    void PaintPage(QPainter& painter, int page) const;
    // Paints every page; false when the device could not be painted on (an output file that cannot be
    // written, for instance) or when beforePage, asked with each page's number before it is painted,
    // answered false (the user cancelled).
    bool Print(QPagedPaintDevice& device, const std::function<bool(int page)>& beforePage = {}) const;

    static constexpr const char* PAGE_MARKER = "QXVPAGE";

    // The width of the printed text on A4 paper, the narrower of the usual papers, in twips.
    static int TextWidthTwips();

private:
    void Paginate();
    void PaintText(QPainter& painter, double top, double bottom) const;
    void PaintFooter(QPainter& painter, int page) const;

    QTextDocument& m_document;
    QRectF m_textRect;    // device pixels, in the painter's coordinates
    QRectF m_drawingArea; // the device's paintable area
    double m_scaleX = 1;  // device pixels per layout pixel
    double m_scaleY = 1;
    double m_dotsPerMmX = 1;
    double m_dotsPerMmY = 1;
    double m_footerTop = 0;                         // device pixels
    std::vector<std::pair<double, double>> m_pages; // the layout's top and bottom of each page's text
};
} // namespace quorvane
