/*
 * Adds up a height for each paragraph from its margins, its estimated number of lines and its
 * pictures, using font measurements kept by character format index for the length of the call.
 */
#include "richtext/EstimatedHeight.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace quorvane
{
double EstimatedHeight(const QTextDocument& document, double width)
{
    struct Metrics
    {
        double lineHeight;
        double charWidth;
    };
    // Paragraphs share a few formats: their fonts are measured once each.
    QHash<int, Metrics> measured;
    const auto metrics = [&](const QTextBlock& block)
    {
        const int index = block.charFormatIndex();
        auto found = measured.constFind(index);
        if (found == measured.constEnd())
        {
            const QFontMetricsF font(block.charFormat().font());
            found =
                measured.insert(index, Metrics{font.lineSpacing(), std::max(1.0, font.averageCharWidth())});
        }
        return *found;
    };
    // Keeps the division below away from a zero or negative width.
    width = std::max(width, 1.0);
    double height = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    {
        const Metrics font = metrics(block);
        const QString text = block.text();
        const double breaks = double(text.count(QChar::LineSeparator));
        // For example, 250 characters of 8 pixels at width 600 need 3.33 lines, so 4 are counted.
        // Forced line breaks set the minimum, and an empty paragraph still counts one line.
        const double lines = std::max(1.0 + breaks, std::ceil(double(text.size()) * font.charWidth / width));
        const QTextBlockFormat format = block.blockFormat();
        height += std::max(0.0, format.topMargin()) + std::max(0.0, format.bottomMargin()) +
                  lines * font.lineHeight;
        for (auto it = block.begin(); !it.atEnd(); ++it)
        {
            const QTextCharFormat chars = it.fragment().charFormat();
            // Pictures come on top of the text lines. Equal neighbours can share a fragment, hence
            // the factor of its length.
            if (chars.isImageFormat())
                height += std::max(0.0, chars.toImageFormat().height()) * double(it.fragment().length());
        }
    }
    return height;
}
} // namespace quorvane
