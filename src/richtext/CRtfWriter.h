#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

class QTextBlock;
class QTextCharFormat;
class QTextDocument;
class QTextFrame;
class QTextImageFormat;
class QTextList;
class QTextTable;

namespace quorvane
{
// Writes a QTextDocument as RTF in the form a rich-edit control writes: everything the editor shows (fonts,
// colours, emphasis, raised and lowered text, highlight, alignment, indents and spacing, lists with their
// levels, tables, pictures). The output depends on nothing but the document, and reading it back and writing
// again gives the same bytes, so text that was loaded and stored without an edit is unchanged.
class CRtfWriter
{
public:
    static QByteArray Write(const QTextDocument& document);

private:
    struct RunProps
    {
        QString family;
        qint64 rgb = -1;        // 0xRRGGBB; -1 is the automatic colour
        qint64 background = -1; // 0xRRGGBB; -1 is none
        int font = -1;          // the numbers in the tables, given when the run is written
        int halfPoints = -1;
        int color = 0;
        int highlight = 0;
        int vertical = 0; // 1 raised, 2 lowered
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strike = false;
    };
    // A list written with \ls: its number is its place in m_lists plus 1.
    struct ListDef
    {
        const QTextList* list;
        int numberFormat; // \levelnfc
        int level;        // \ilvl
    };

    explicit CRtfWriter(const QTextDocument& document);
    int FontIndex(const QString& family);
    int ColorIndex(unsigned rgb);
    int ListIndex(const QTextList& list);
    void WriteHeader();
    void WriteListTables();
    void WriteFrame(const QTextFrame& frame);
    void WriteTable(const QTextTable& table);
    // end: the word that ends the paragraph, \par or \cell.
    void WriteBlock(const QTextBlock& block, bool inTable, const char* end);
    void OpenParagraph(const QTextBlock& block, bool inTable);
    void WriteNumbering(const QTextBlock& block);
    void WriteImage(const QTextImageFormat& format);
    void WriteText(QStringView text);
    void SetProps(RunProps props);
    RunProps Props(const QTextCharFormat& format) const;
    QString Family(const QTextCharFormat& format) const;

    void Word(const char* word);
    void Word(const char* word, int param);
    // A word that the export's merger leaves out.
    void Dropped(const char* word);
    void Dropped(const char* word, int param);
    void Raw(QByteArrayView bytes);
    void Char(char c);

    const QTextDocument& m_document;
    QByteArray m_out;
    bool m_needDelimiter = false;
    bool m_dropped = false; // the last word written is one the merger leaves out
    RunProps m_state;
    QStringList m_fonts;
    QHash<QString, int> m_fontIndex;
    std::vector<unsigned> m_colors; // 0xRRGGBB, numbered from 1
    std::vector<ListDef> m_lists;
    QHash<const QTextList*, int> m_listIndex;
};
} // namespace quorvane
