#pragma once

#include "richtext/reader/CTableBuilder.h"
#include "richtext/reader/CharProps.h"
#include "richtext/reader/ParaProps.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextListFormat>

#include <array>

class QTextDocument;
class QTextList;

namespace quorvane
{
class CColorTable;
class CFontTable;
class CListTable;
class CRtfTokenizer;
struct InlineImage;

// Puts what the reader reads into the document: runs of text in their character format, paragraphs with
// their format, lists and tables, and images.
class CDocumentBuilder
{
public:
    // tokens: what the document is read from, for a look ahead where a table begins. textOnly: all text is
    // given the default character format, so that runs differing only in their formatting are one.
    CDocumentBuilder(QTextDocument& document, const CFontTable& fonts, const CColorTable& colors,
                     const CListTable& lists, const CRtfTokenizer& tokens, bool textOnly);

    // inTable: whether the paragraph being read is in a table, should the run before the text end here.
    void AppendText(QStringView text, const CharProps& chars, bool inTable);
    void AppendText(QLatin1StringView text, const CharProps& chars, bool inTable);
    // \pntext: the number of the paragraph as text.
    void BeginNumberText();
    void AppendNumberText(QStringView text, const CharProps& chars);
    void InsertImage(const InlineImage& image, bool inTable);

    void EndParagraph(const ParaProps& para, const CharProps& chars);
    // \sect: ends the paragraph, unless the one before has just ended.
    void EndSection(const ParaProps& para, const CharProps& chars);
    void PageBreak(const ParaProps& para, const CharProps& chars);
    void BeginRowDefinition() { m_tables.BeginRowDefinition(); }
    void DefineCell(int right) { m_tables.DefineCell(right); }
    void EndCell(const ParaProps& para, const CharProps& chars);
    void EndRow(bool inTable);
    // The document ends: the paragraph being read is finished.
    void Finish(const ParaProps& para, const CharProps& chars);

private:
    template <typename Text> void AppendToRun(Text text, const CharProps& chars, bool inTable);
    void FlushRun(bool inTable);
    void EnsureBlock(bool inTable);
    void FinishBlock(const ParaProps& para, const CharProps& chars);
    // Stays valid until the next call.
    const QTextBlockFormat& BlockFormat(const ParaProps& para, bool numberAsText, bool pageBreak);
    QTextList* ListFor(const ParaProps& para);
    // Stays valid until the next call.
    const QTextCharFormat& CharFormat(const CharProps& props);

    QTextDocument& m_document;
    const CFontTable& m_fonts;
    const CColorTable& m_colors;
    const CListTable& m_lists;
    QTextCursor m_cursor;
    const bool m_textOnly;
    const QTextCharFormat m_plainFormat;

    QString m_run;
    CharProps m_runProps;
    // The formats made so far, while the fonts and colours stay as they were: a document uses few, and making
    // one takes longer than the text it formats.
    QHash<CharProps, QTextCharFormat> m_formats;
    unsigned m_formatsChanges = 0;
    struct RecentFormat
    {
        CharProps props;
        const QTextCharFormat* format = nullptr; // in m_formats
    };
    std::array<RecentFormat, 4> m_recentFormats{};
    std::size_t m_nextRecent = 0;
    QString m_numberText;
    CharProps m_numberTextProps;

    // The paragraph format made last, and what it was made from.
    struct BlockFormatMade
    {
        bool made = false;
        ParaProps para;
        bool numberAsText = false;
        bool pageBreak = false;
        QTextBlockFormat format;
    } m_blockFormat;

    bool m_pendingBreak = false;
    bool m_pageBreakNext = false;
    bool m_blockPageBreak = false;

    // A list that loses its last paragraph is deleted by the document; these pointers then become null.
    QHash<qint64, QPointer<QTextList>> m_listOfOverride; // \ls and \ilvl -> list
    QPointer<QTextList> m_numberingList;
    QTextListFormat::Style m_numberingStyle = QTextListFormat::ListDisc;
    bool m_numberingContinues = false;

    CTableBuilder m_tables;

    int m_imageCount = 0;
    bool m_placeholderAdded = false;
};
} // namespace quorvane
