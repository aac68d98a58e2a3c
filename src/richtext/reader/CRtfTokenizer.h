#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>

#include <string_view>

namespace quorvane
{
// Splits RTF bytes into braces, control words and symbols, and text. Line ends between tokens are not text.
class CRtfTokenizer
{
public:
    enum class Kind
    {
        End,
        GroupStart,
        GroupEnd,
        Word,    // \word with its optional number
        Symbol,  // a backslash and one character that is not a letter; \' alone for a damaged hex escape
        HexByte, // \'hh
        Text,    // printable ASCII
        Byte,    // one byte that is not printable ASCII: above 127, or a control character
    };
    struct Token
    {
        Kind kind = Kind::End;
        std::string_view word{};
        bool hasParam = false;
        int param = 0; // saturated to the range of int
        char byte = 0; // of a symbol, a hex byte or a byte
        QLatin1StringView text{};
    };

    explicit CRtfTokenizer(QByteArrayView bytes);

    Token Next();
    // Whether text follows, not a brace or a backslash: in a picture it is the picture's hex data.
    bool AtData() const;
    // Reads hex digits up to the next brace or backslash; the other bytes between them are not data. A digit
    // that is left over waits in highNibble for the next call.
    void ReadHex(QByteArray& data, int& highNibble);
    // Binary data after \bin: up to count bytes, no more than there are.
    QByteArrayView TakeBinary(int count);
    // Passes over the rest of the group that is open, up to and including its closing brace.
    void SkipGroup();

    // The offset of the backslash of the last control word read.
    qsizetype WordStart() const { return m_wordStart; }
    // The bytes from offset up to where reading stands.
    QByteArrayView Since(qsizetype offset) const;
    // The offset where reading stands, and all the bytes read and to be read.
    qsizetype Offset() const { return m_p - m_begin; }
    QByteArrayView Bytes() const { return QByteArrayView(m_begin, m_end); }

private:
    Token ReadControl(); // at a backslash that is not the last byte

    const char* const m_begin;
    const char* m_p;
    const char* const m_end;
    qsizetype m_wordStart = 0;
};
} // namespace quorvane
