/*
 * Cuts RTF bytes into tokens with a single pointer, m_p, that only moves forward. Next() returns
 * braces, text runs and single bytes itself and leaves backslashes to ReadControl(). ReadHex(),
 * TakeBinary() and SkipGroup() move the same pointer past data that must not be read as tokens, so
 * the caller has to call them right where that data begins.
 */
#include "richtext/reader/CRtfTokenizer.h"

#include <algorithm>
#include <array>
#include <climits>

namespace quorvane
{
namespace
{
const std::array<signed char, 256> HEX_VALUES = []
{
    // -1 marks a byte that is no hex digit, so one lookup both tests and converts.
    std::array<signed char, 256> values{};
    values.fill(-1);
    for (int c = 0; c < 10; ++c)
        values['0' + c] = static_cast<signed char>(c);
    for (int c = 0; c < 6; ++c)
    {
        values['a' + c] = static_cast<signed char>(10 + c);
        values['A' + c] = static_cast<signed char>(10 + c);
    }
    return values;
}();

int HexValue(char c)
{
    return HEX_VALUES[static_cast<unsigned char>(c)];
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsDelimiter(char c)
{
    return c == '\\' || c == '{' || c == '}';
}

// Printable ASCII other than the delimiters: the bytes of a text token, looked up rather than compared, since
// most of a document's bytes are text.
const std::array<bool, 256> PRINTABLE = []
{
    std::array<bool, 256> printable{};
    for (int byte = 0x20; byte < 0x80; ++byte)
        printable[byte] = !IsDelimiter(static_cast<char>(byte));
    return printable;
}();

bool IsPrintable(char c)
{
    return PRINTABLE[static_cast<unsigned char>(c)];
}
} // namespace

// Only pointers are kept, and the tokens and views handed out point into the same bytes, which
// must outlive them all.
CRtfTokenizer::CRtfTokenizer(QByteArrayView bytes)
    : m_begin(bytes.data()), m_p(bytes.data()), m_end(bytes.data() + bytes.size())
{
}

CRtfTokenizer::Token CRtfTokenizer::Next()
{
    while (m_p < m_end)
    {
        const char c = *m_p;
        switch (c)
        {
        case '{':
            ++m_p;
            return Token{.kind = Kind::GroupStart};
        case '}':
            ++m_p;
            return Token{.kind = Kind::GroupEnd};
        case '\\':
            // ReadControl() reads the byte after the backslash without a check of its own.
            if (m_end - m_p < 2)
            {
                m_p = m_end; // a backslash that ends the input
                break;
            }
            return ReadControl();
        case '\r':
        case '\n':
            ++m_p;
            break;
        default:
        {
            // A run also stops at a line end, so a word broken over two lines comes as two text
            // tokens.
            const char* start = m_p;
            while (m_p < m_end && IsPrintable(*m_p))
                ++m_p;
            if (m_p > start)
                return Token{.kind = Kind::Text, .text = QLatin1StringView(start, m_p - start)};
            ++m_p;
            return Token{.kind = Kind::Byte, .byte = c};
        }
        }
    }
    // The default kind is End, and further calls give it again.
    return Token{};
}

CRtfTokenizer::Token CRtfTokenizer::ReadControl()
{
    const char* backslash = m_p++;
    if (!IsLetter(*m_p))
    {
        const char symbol = *m_p++;
        if (symbol != '\'')
            return Token{.kind = Kind::Symbol, .byte = symbol};
        // In \'4g the 4 is dropped with the escape and the g is read as text.
        if (m_end - m_p < 2 || HexValue(m_p[0]) < 0 || HexValue(m_p[1]) < 0)
        {
            // A damaged escape, given as the symbol \' alone: its digits are not text.
            while (m_p < m_end && HexValue(*m_p) >= 0)
                ++m_p;
            return Token{.kind = Kind::Symbol, .byte = symbol};
        }
        const char byte = static_cast<char>(HexValue(m_p[0]) * 16 + HexValue(m_p[1]));
        m_p += 2;
        return Token{.kind = Kind::HexByte, .byte = byte};
    }
    // Set for words only, so it keeps its value while symbols and text are read.
    m_wordStart = backslash - m_begin;
    const char* wordStart = m_p;
    while (m_p < m_end && IsLetter(*m_p))
        ++m_p;
    Token token{.kind = Kind::Word,
                .word = std::string_view(wordStart, static_cast<size_t>(m_p - wordStart))};
    bool negative = false;
    qint64 value = 0;
    // The minus belongs to the word only before a digit: \li-20 gives -20, while in \b-x the "-x"
    // is text.
    if (m_p < m_end && *m_p == '-' && m_p + 1 < m_end && IsDigit(m_p[1]))
    {
        negative = true;
        ++m_p;
    }
    while (m_p < m_end && IsDigit(*m_p))
    {
        token.hasParam = true;
        value = std::min<qint64>(value * 10 + (*m_p++ - '0'), INT_MAX); // saturates instead of overflowing
    }
    // One space ends the word and is part of it: after "\b  x" the second space is text.
    if (m_p < m_end && *m_p == ' ')
        ++m_p;
    token.param = static_cast<int>(negative ? -value : value);
    return token;
}

bool CRtfTokenizer::AtData() const
{
    return m_p < m_end && !IsDelimiter(*m_p);
}

void CRtfTokenizer::ReadHex(QByteArray& data, int& highNibble)
{
    // Room for what the digits up to the next brace or backslash can fill, grown by doubling over the runs of
    // one picture, and never more than the rest of the input could fill.
    const char* runEnd = std::find_if(m_p, m_end, IsDelimiter);
    // The + 1 makes room for a digit still waiting in highNibble: with five more digits it is (5 +
    // 1) / 2 = 3 bytes.
    const qsizetype needed = data.size() + (runEnd - m_p + 1) / 2;
    if (data.capacity() < needed)
        data.reserve(std::min(std::max(needed, 2 * data.capacity()), data.size() + (m_end - m_p + 1) / 2));
    int high = highNibble;
    for (; m_p < runEnd; ++m_p)
    {
        const int value = HexValue(*m_p);
        // Line ends and other bytes between the digits are passed over, and a pair may be split by
        // them.
        if (value < 0)
            continue;
        if (high < 0)
            high = value;
        else
        {
            data.append(static_cast<char>(high * 16 + value));
            high = -1;
        }
    }
    highNibble = high;
}

QByteArrayView CRtfTokenizer::TakeBinary(int count)
{
    // A negative count gives an empty view, and one that is too large stops at the end of the
    // input.
    const auto length = static_cast<qsizetype>(std::clamp<qint64>(count, 0, m_end - m_p));
    const QByteArrayView data(m_p, length);
    m_p += length;
    return data;
}

void CRtfTokenizer::SkipGroup()
{
    // The group's content is never shown: find its end without reading it, binary data included.
    qsizetype depth = 1;
    while (m_p < m_end)
    {
        const char c = *m_p++;
        if (c == '{')
            ++depth;
        else if (c == '}')
        {
            if (--depth == 0)
                break;
        }
        else if (c == '\\' && m_p < m_end)
        {
            // More than three bytes must be left for m_p[3] to exist. In "\bin3 }}}" the three
            // braces are data and must not be counted.
            if (m_end - m_p > 3 && m_p[0] == 'b' && m_p[1] == 'i' && m_p[2] == 'n' && IsDigit(m_p[3]))
            {
                m_p += 3;
                qint64 count = 0;
                while (m_p < m_end && IsDigit(*m_p))
                    count = std::min<qint64>(count * 10 + (*m_p++ - '0'), INT_MAX);
                if (m_p < m_end && *m_p == ' ')
                    ++m_p;
                m_p += std::min<qint64>(count, m_end - m_p);
            }
            else
                ++m_p;
        }
    }
}

QByteArrayView CRtfTokenizer::Since(qsizetype offset) const
{
    // The offset must not lie behind the place where reading stands, or the length would be
    // negative.
    return QByteArrayView(m_begin + offset, m_p - m_begin - offset);
}
} // namespace quorvane
