#pragma once

#include <QByteArray>
#include <QImage>

namespace quorvane
{
// Decodes the pictures of one document within a budget of memory that grows with the document's size. A
// picture whose header announces more pixels than its data could hold, or than the budget has left, is not
// decoded: a few bytes cannot make the reader take gigabytes.
class CImageDecoder
{
public:
    explicit CImageDecoder(qsizetype inputSize);

    // format: "bmp", or empty for a PNG or JPEG picture, whichever the data is; null when not decoded.
    QImage Decode(const QByteArray& data, const char* format = nullptr);

private:
    qint64 m_budget; // bytes of pixels that may still be decoded
};
} // namespace quorvane
