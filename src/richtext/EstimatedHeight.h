#pragma once

class QTextDocument;

namespace quorvane
{
// About how tall the document is when laid out at width pixels, found without laying it out: each
// paragraph's spacing and its lines, as many as its text needs at the average width of its font's
// characters, and its pictures. Time grows with the number of paragraphs and pictures.
double EstimatedHeight(const QTextDocument& document, double width);
} // namespace quorvane
