#pragma once

#include "richtext/reader/CCodePages.h"
#include "richtext/reader/CColorTable.h"
#include "richtext/reader/CDocumentBuilder.h"
#include "richtext/reader/CFontTable.h"
#include "richtext/reader/CListTable.h"
#include "richtext/reader/CPictureReader.h"
#include "richtext/reader/CRtfTokenizer.h"
#include "richtext/reader/CharProps.h"
#include "richtext/reader/ParaProps.h"
#include "richtext/reader/RtfWord.h"

#include <QByteArrayView>

#include <optional>
#include <vector>

class QTextDocument;

namespace quorvane
{
// Reads the groups of an RTF document: keeps the formatting state of each group, knows which destination
// the text of a group belongs to, and hands the words and text of each destination to the table, the picture
// or the document that they build.
class CRtfParser
{
public:
    // bytes: from the opening brace of the document on. textOnly: the document gets no character formats.
    CRtfParser(QByteArrayView bytes, QTextDocument& document, bool textOnly);
    void Read();

private:
    enum class Destination
    {
        Text,
        FontTable,
        ColorTable,
        ListTable,
        LevelText, // the text of a list level: a bullet's glyph
        ListOverrideTable,
        Numbering,  // \pn: the paragraph's bullet or number
        NumberText, // \pntext: the number as text, shown when the paragraph has no \pn of its own
        Picture,
        Object,
        ObjectResult,
        Shape,         // a shape's group, whose text is not shown
        ShapeInstance, // the properties of a shape
        ShapeName,     // the name of one property
        ShapeValue,    // its value
    };
    // The shape being read: a floating picture is its "pib" property, shown where the shape stands.
    struct Shape
    {
        std::size_t depth = 0; // the size of the stack inside the shape's group; 0 when none is open
        qsizetype start = 0;   // the offset of the \shp word
        QByteArray property;   // the name of the property being read
        std::optional<InlineImage> picture;
        bool resultShown = false; // what stands for the shape was shown
    };
    struct GroupState
    {
        Destination destination = Destination::Text;
        CharProps chars;
        ParaProps para;
        int unicodeSkip = 1;
    };

    GroupState& Top() { return m_stack.back(); }
    // The state of the group around the one open: the paragraph that a \pn or \pict group belongs to.
    GroupState& Outer() { return m_stack[m_stack.size() - 2]; }
    void PushGroup();
    void PopGroup();
    void SkipGroup();
    void OnWord(const CRtfTokenizer::Token& token);
    bool OnDestination(RtfKeyword keyword);
    void OnShapeWord(RtfKeyword keyword);
    void OnTextWord(const RtfWord& word, bool hasParam, int param);
    void OnSymbol(char symbol);
    void OnHexByte(char byte);
    void OnText(QLatin1StringView text);
    void OnByte(char byte);
    void AppendUnicode(int param);

    void AppendText(QStringView text);
    void AppendByte(char byte);
    void FlushBytes();
    bool TakesTrailByte();
    int CurrentCodePage() const;
    void Finish();

    CRtfTokenizer m_tokens;
    CFontTable m_fonts;
    CColorTable m_colors;
    CListTable m_lists;
    CPictureReader m_pictures;
    CCodePages m_codePages;
    CDocumentBuilder m_builder;

    std::vector<GroupState> m_stack;
    qsizetype m_overflowDepth = 0; // groups opened beyond the cap on nesting
    bool m_ignorable = false;
    int m_skipChars = 0; // fallback characters of a \u still to pass over
    bool m_done = false;
    int m_ansiCodePage = 1252;
    Shape m_shape;
};
} // namespace quorvane
