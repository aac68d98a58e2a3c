/*
 * Turns the words and data of a picture group into an image with a size in twips. BeginPicture
 * clears the state, the words and data fill m_picture, and FinishPicture decodes by blip type,
 * works out the size and returns the result. Between BeginObject and FinishObject a finished
 * picture is only remembered in m_objectImage, and FinishObject returns one image for the whole
 * object. One decoder serves all pictures, so they share its budget.
 */
#include "richtext/reader/CPictureReader.h"

#include "richtext/Twips.h"
#include "richtext/reader/CRtfTokenizer.h"
#include "richtext/reader/MetafileBitmap.h"

#include <algorithm>

namespace quorvane
{
namespace
{
constexpr int MAX_PICTURE_TWIPS = 31680; // 22 inches

int ClampTwips(qint64 twips)
{
    return static_cast<int>(std::clamp<qint64>(twips, 15, MAX_PICTURE_TWIPS));
}

// From the destination word to the group's closing brace: what stood in the group before the word (text,
// formatting) has been read as such and is written as such.
QByteArray OriginalGroup(const CRtfTokenizer& tokens, qsizetype wordStart)
{
    // The offset is that of the word, which stands after the opening brace, so the brace is put
    // back here.
    QByteArray group = "{";
    group.append(tokens.Since(wordStart));
    return group;
}

InlineImage Shown(QImage image, qint64 widthTwips, qint64 heightTwips, QByteArray original, QByteArray png)
{
    return InlineImage{std::move(image), ClampTwips(widthTwips), ClampTwips(heightTwips), std::move(original),
                       std::move(png)};
}
} // namespace

CPictureReader::CPictureReader(qsizetype inputSize) : m_decoder(inputSize) {}

void CPictureReader::BeginPicture(qsizetype start)
{
    m_picture = Picture{};
    m_picture.start = start;
}

void CPictureReader::OnPictureWord(RtfKeyword keyword, int param)
{
    switch (keyword)
    {
    case RtfKeyword::PngBlip:
    case RtfKeyword::JpegBlip:
    case RtfKeyword::Dib:
    case RtfKeyword::Wmf:
    case RtfKeyword::OtherBlip:
        m_picture.type = keyword;
        break;
    case RtfKeyword::Picw:
        m_picture.pixelWidth = param;
        break;
    case RtfKeyword::Pich:
        m_picture.pixelHeight = param;
        break;
    case RtfKeyword::Picwgoal:
        m_picture.goalWidth = param;
        break;
    case RtfKeyword::Pichgoal:
        m_picture.goalHeight = param;
        break;
    case RtfKeyword::Picscalex:
        m_picture.scaleX = std::clamp(param, 1, 1000);
        break;
    case RtfKeyword::Picscaley:
        m_picture.scaleY = std::clamp(param, 1, 1000);
        break;
    default:
        break;
    }
}

void CPictureReader::ReadHexData(CRtfTokenizer& tokens)
{
    tokens.ReadHex(m_picture.data, m_picture.highNibble);
}

void CPictureReader::ReadBinaryData(CRtfTokenizer& tokens, int count)
{
    m_picture.data.append(tokens.TakeBinary(count));
}

std::optional<InlineImage> CPictureReader::FinishPicture(const CRtfTokenizer& tokens)
{
    const Picture& picture = m_picture;
    QImage image;
    QByteArray png;
    bool keepOriginal = false;
    switch (picture.type)
    {
    case RtfKeyword::PngBlip:
    case RtfKeyword::JpegBlip:
        image = m_decoder.Decode(picture.data);
        // A PNG that decodes is handed on with its bytes, a JPEG without them; either keeps its
        // group only when decoding fails.
        if (image.isNull())
            keepOriginal = true;
        else if (picture.type == RtfKeyword::PngBlip)
            png = picture.data;
        break;
    case RtfKeyword::Dib:
        image = ImageFromDib(picture.data, m_decoder);
        keepOriginal = image.isNull();
        break;
    case RtfKeyword::Wmf:
        image = BitmapOfMetafile(picture.data, m_decoder);
        // A metafile can draw more than the bitmap found in it, so its group is kept even when
        // there is an image to show.
        keepOriginal = true;
        break;
    default:
        keepOriginal = true;
        break;
    }
    qint64 width = picture.goalWidth;
    qint64 height = picture.goalHeight;
    // One missing goal sets aside both, so that width and height come from the same source.
    if (width <= 0 || height <= 0)
    {
        if (!image.isNull())
        {
            width = qint64(image.width() * TWIPS_PER_PIXEL);
            height = qint64(image.height() * TWIPS_PER_PIXEL);
        }
        else
        {
            // Metafiles give their extent in hundredths of a millimetre.
            width = qint64(picture.pixelWidth) * 1440 / 2540;
            // An extent of 2540 gives 1440 twips, one inch; the 64-bit product cannot overflow.
            height = qint64(picture.pixelHeight) * 1440 / 2540;
        }
    }
    // Multiplying before dividing keeps the fraction: 1000 twips at 55 percent give 550, where 55
    // / 100 first would give 0.
    width = width * picture.scaleX / 100;
    height = height * picture.scaleY / 100;
    if (m_inObject)
    {
        // The first picture that decodes stands for the object; one that failed leaves the place
        // free for the next.
        if (m_objectImage.isNull())
            m_objectImage = image;
        return std::nullopt;
    }
    return Shown(image, width, height, keepOriginal ? OriginalGroup(tokens, picture.start) : QByteArray(),
                 png);
}

void CPictureReader::BeginObject(qsizetype start)
{
    m_inObject = true;
    m_objectStart = start;
    m_objectImage = QImage();
    m_objectWidth = m_objectHeight = 0;
}

void CPictureReader::OnObjectWord(RtfKeyword keyword, int param)
{
    if (keyword == RtfKeyword::Objw)
        m_objectWidth = param;
    else if (keyword == RtfKeyword::Objh)
        m_objectHeight = param;
}

InlineImage CPictureReader::FinishObject(const CRtfTokenizer& tokens)
{
    m_inObject = false;
    qint64 width = m_objectWidth;
    qint64 height = m_objectHeight;
    if ((width <= 0 || height <= 0) && !m_objectImage.isNull())
    {
        width = qint64(m_objectImage.width() * TWIPS_PER_PIXEL);
        height = qint64(m_objectImage.height() * TWIPS_PER_PIXEL);
    }
    // Each side still missing becomes 1440 twips, one inch. Taking the image out with exchange
    // leaves none held here once the object is done.
    return Shown(std::exchange(m_objectImage, QImage()), width > 0 ? width : 1440, height > 0 ? height : 1440,
                 OriginalGroup(tokens, m_objectStart), QByteArray());
}
} // namespace quorvane
