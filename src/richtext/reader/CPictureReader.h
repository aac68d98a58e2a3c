#pragma once

#include "richtext/reader/CImageDecoder.h"
#include "richtext/reader/InlineImage.h"
#include "richtext/reader/RtfKeyword.h"

#include <QByteArray>
#include <QImage>

#include <optional>

namespace quorvane
{
class CRtfTokenizer;

// Collects a \pict or \object group and makes the image that the document shows for it: the picture when it
// can be decoded, else none, and the group is kept to be written back unchanged.
class CPictureReader
{
public:
    // inputSize: the size of the document, which sets how much of pictures may be decoded.
    explicit CPictureReader(qsizetype inputSize);

    // start: the offset of the \pict word.
    void BeginPicture(qsizetype start);
    void OnPictureWord(RtfKeyword keyword, int param);
    void ReadHexData(CRtfTokenizer& tokens);
    void ReadBinaryData(CRtfTokenizer& tokens, int count);
    // The picture's group has ended; inside an object the picture stands for the object and nothing is shown.
    std::optional<InlineImage> FinishPicture(const CRtfTokenizer& tokens);

    void BeginObject(qsizetype start);
    void OnObjectWord(RtfKeyword keyword, int param);
    bool InObject() const { return m_inObject; }
    InlineImage FinishObject(const CRtfTokenizer& tokens);

private:
    struct Picture
    {
        RtfKeyword type = RtfKeyword::Unknown; // the blip type
        QByteArray data;
        int pixelWidth = 0;
        int pixelHeight = 0;
        int goalWidth = 0; // twips
        int goalHeight = 0;
        int scaleX = 100;
        int scaleY = 100;
        int highNibble = -1;
        qsizetype start = 0;
    };

    CImageDecoder m_decoder;
    Picture m_picture;
    bool m_inObject = false;
    qsizetype m_objectStart = 0; // offset of the \object word
    QImage m_objectImage;
    int m_objectWidth = 0;
    int m_objectHeight = 0;
};
} // namespace quorvane
