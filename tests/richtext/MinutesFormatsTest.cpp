/*
 * Checks that minutes converted to HTML and to Markdown carry their pictures as base64 data URIs.
 * A PNG made in memory goes into an RTF group as hex digits, passes through
 * CMinutesFormats::Convert and is decoded again from the text that comes out.
 */
#include "RichTextFixture.h"
#include "richtext/CMinutesFormats.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>

namespace quorvane
{
namespace
{
class MinutesFormats : public RichTextFixture
{
};

// A picture of a discussion travels inside the HTML and the Markdown, not as a name only this program
// knows, and comes back as the same picture.
TEST_F(MinutesFormats, PicturesGoIntoTheHtmlAndMarkdown)
{
    QImage red(3, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(red.save(&buffer, "PNG"));
    // The space after \pich2 ends that control word; without it the first digits of the PNG would
    // be read as part of its number.
    const QByteArray rtf = "{\\rtf1 Before {\\pict\\pngblip\\picw3\\pich2 " + png.toHex() + "} after\\par}";
    for (const MinutesFormat format : {MinutesFormat::Html, MinutesFormat::Markdown})
    {
        SCOPED_TRACE(CMinutesFormats::Name(format));
        const ResultOf<QByteArray> converted =
            CMinutesFormats::Convert(rtf, format, QStringLiteral("Weekly"));
        ASSERT_TRUE(converted.Ok());
        const QString text = QString::fromUtf8(converted.Value());
        EXPECT_FALSE(text.contains(QLatin1String("rtfimage:"))) << text.toStdString();
        // The capture stops at the first character outside the base64 alphabet, such as the quote
        // or parenthesis that closes the address, so one pattern serves both formats.
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("data:image/png;base64,([A-Za-z0-9+/=]+)")).match(text);
        ASSERT_TRUE(match.hasMatch()) << text.toStdString();
        // The encoded bytes may differ from those put in, so the decoded pictures are compared.
        const QImage back = QImage::fromData(QByteArray::fromBase64(match.captured(1).toLatin1()), "PNG");
        EXPECT_EQ(back.size(), QSize(3, 2));
        EXPECT_EQ(back.pixelColor(1, 1), QColor(Qt::red));
        EXPECT_TRUE(text.contains(QLatin1String("Before")) && text.contains(QLatin1String("after")));
    }
}
} // namespace
} // namespace quorvane
