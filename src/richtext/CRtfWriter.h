#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

class QTextBlock;
class QTextCharFormat;
class QTextDocument;
class QTextImageFormat;

// Writes a QTextDocument as RTF in the form a rich-edit control writes, with only the formatting that the
// export's discussion merger keeps. The output depends on nothing but the document, and reading it back and
// writing again gives the same bytes, so text that was loaded and stored without an edit is unchanged.
class CRtfWriter
{
public:
    static QByteArray Write(const QTextDocument& document);

private:
    struct RunProps
    {
        QString family;
        qint64 rgb = -1; // 0xRRGGBB; -1 is the automatic colour
        int font = -1;   // the numbers in the tables, given when the run is written
        int halfPoints = -1;
        int color = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strike = false;
    };

    explicit CRtfWriter(const QTextDocument& document);
    int FontIndex(const QString& family);
    int ColorIndex(unsigned rgb);
    void WriteHeader();
    void WriteBlock(const QTextBlock& block);
    void OpenParagraph(const QTextBlock& block);
    void WriteImage(const QTextImageFormat& format);
    void WriteText(QStringView text);
    void SetProps(RunProps props);
    RunProps Props(const QTextCharFormat& format) const;
    QString Family(const QTextCharFormat& format) const;

    void Word(const char* word);
    void Word(const char* word, int param);
    void Raw(QByteArrayView bytes);
    void Char(char c);

    const QTextDocument& m_document;
    QByteArray m_out;
    bool m_needDelimiter = false;
    bool m_paragraphEmpty = true; // nothing written since the paragraph's \pard
    RunProps m_state;
    QStringList m_fonts;
    QHash<QString, int> m_fontIndex;
    std::vector<unsigned> m_colors; // 0xRRGGBB, numbered from 1
};
