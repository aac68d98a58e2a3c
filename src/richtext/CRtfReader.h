#pragma once

#include "richtext/CCodePage.h"

#include <QByteArrayView>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextListFormat>

#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

class QTextDocument;
class QTextList;
class QTextTable;

// Reads RTF into a QTextDocument, replacing its content: what our writer and the export write, and what
// rich-edit controls and word processors write. Bytes that are not RTF are read as plain text. Damaged
// input never stops it: the document shows whatever could be read.
class CRtfReader
{
public:
    static void Read(QByteArrayView bytes, QTextDocument& document);

private:
    enum class Destination
    {
        Text,
        FontTable,
        ColorTable,
        ListTable,
        ListOverrideTable,
        Numbering,  // \pn: the paragraph's bullet or number
        NumberText, // \pntext: the number as text, shown when the paragraph has no \pn of its own
        Picture,
        Object,
        ObjectResult,
    };
    enum class Keyword : int;

    struct CharProps
    {
        int font = -1; // font number; -1 is the document's default font
        int halfPoints = 24;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strike = false;
        bool hidden = false;
        int vertical = 0; // 1 superscript, 2 subscript
        int color = 0;    // colour table index; 0 is the automatic colour
        int background = 0;
        bool operator==(const CharProps&) const = default;
    };
    struct ParaProps
    {
        Qt::Alignment align = Qt::AlignLeft;
        int leftIndent = 0; // twips
        int rightIndent = 0;
        int firstIndent = 0;
        int spaceBefore = 0;
        int spaceAfter = 0;
        bool numbered = false; // \pn seen
        bool bullet = false;
        QTextListFormat::Style numberStyle = QTextListFormat::ListDecimal;
        int listOverride = 0; // \ls
        int listLevel = 0;    // \ilvl
        bool ruleAbove = false;
        bool ruleBelow = false;
        int borderSide = 0; // the side the next border style word applies to: 1 top, 2 bottom, 3 other
        bool inTable = false;
        std::vector<double> tabs; // pixels
    };
    struct GroupState
    {
        Destination destination = Destination::Text;
        CharProps chars;
        ParaProps para;
        int unicodeSkip = 1;
    };
    struct Font
    {
        QString name;
        int charset = -1;
    };
    struct ListLevel
    {
        int numberFormat = 0;
    };
    struct ListDefinition
    {
        int id = 0;
        std::vector<ListLevel> levels;
    };
    struct Picture
    {
        int type = 0; // Keyword of the blip type; 0 unknown
        QByteArray data;
        int pixelWidth = 0;
        int pixelHeight = 0;
        int goalWidth = 0; // twips
        int goalHeight = 0;
        int scaleX = 100;
        int scaleY = 100;
        int highNibble = -1;
        qsizetype start = 0; // offset of the \pict word
    };

    struct WordInfo
    {
        Keyword keyword;
        char16_t character;
    };
    static const std::unordered_map<std::string_view, WordInfo>& Words();

    CRtfReader(QByteArrayView bytes, QTextDocument& document);
    void ReadRtf();
    void ReadPlainText();

    GroupState& Top() { return m_stack.back(); }
    void PushGroup();
    void PopGroup();
    void SkipGroup();
    void ParseControl();
    void OnSymbol(char symbol);
    void OnWord(std::string_view word, bool hasParam, int param);
    bool OnDestination(Keyword keyword);
    void OnTextWord(Keyword keyword, bool hasParam, int param, char16_t character);
    void OnText();
    void ReadHex();
    void SkipBinary(int count);

    void AppendText(QStringView text);
    void AppendByte(char byte);
    void FlushBytes();
    void FlushRun();
    void EnsureBlock(bool inTable);
    void EnterTableCell();
    void LeaveTable();
    void FinishBlock();
    void EndParagraph();
    void EndCell();
    void Finish();

    void FinishPicture();
    void FinishObject();
    QByteArray OriginalGroup(qsizetype wordStart) const;
    void InsertImage(const QImage& image, int widthTwips, int heightTwips, const QByteArray& original,
                     const QByteArray& png);

    CCodePage& CodePage(int codePage);
    int CurrentCodePage();
    QTextCharFormat CharFormat(const CharProps& props);
    QString FontName(int font) const;
    QTextList* ListFor(const ParaProps& para);

    const char* const m_begin;
    const char* m_p;
    const char* const m_end;
    QTextDocument& m_document;
    QTextCursor m_cursor;
    bool m_done = false;
    const char* m_wordStart = nullptr; // the backslash of the control word being read

    std::vector<GroupState> m_stack;
    int m_overflowDepth = 0; // groups opened beyond the cap on nesting
    bool m_ignorable = false;
    int m_skipChars = 0;

    int m_ansiCodePage = 1252;
    int m_defaultFont = 0;
    QHash<int, Font> m_fonts;
    int m_fontNumber = 0;
    int m_fontCharset = -1;
    QString m_fontName;
    std::vector<QColor> m_colors; // invalid: the automatic colour
    int m_red = -1;
    int m_green = -1;
    int m_blue = -1;
    std::map<int, std::unique_ptr<CCodePage>> m_codePages;

    std::vector<ListDefinition> m_listDefinitions;
    QHash<int, int> m_listOverrides; // \ls -> \listid
    int m_overrideListId = 0;
    // A list that loses its last paragraph is deleted by the document; these pointers then become null.
    QHash<qint64, QPointer<QTextList>> m_lists; // \ls and \ilvl -> list
    QPointer<QTextList> m_numberingList;
    QTextListFormat::Style m_numberingStyle = QTextListFormat::ListDisc;
    bool m_numberingContinues = false;

    QString m_numberText;
    CharProps m_numberTextProps;
    QString m_run;
    CharProps m_runProps;
    CharProps m_cachedProps;
    QTextCharFormat m_cachedFormat;
    bool m_cacheValid = false;
    QByteArray m_bytes;

    bool m_pendingBreak = false;
    bool m_pageBreakNext = false;
    bool m_blockPageBreak = false;

    QTextTable* m_table = nullptr;
    int m_row = 0;
    int m_column = 0;
    int m_rowCells = 0;
    bool m_cellEnded = false;
    bool m_rowEnded = false;

    Picture m_picture;
    bool m_inObject = false;
    qsizetype m_objectStart = 0; // offset of the \object word
    QImage m_objectImage;
    int m_objectWidth = 0;
    int m_objectHeight = 0;
    int m_imageCount = 0;
};
