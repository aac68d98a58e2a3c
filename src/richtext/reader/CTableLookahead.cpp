/*
 * Estimates the size of a table by reading on from where the parser stands, with a tokenizer of
 * its own so that the parser's position does not change. Scan records the rows up to the first
 * content outside a table, then sums them from the back, so that Ahead can answer for a table
 * beginning at a later row with one binary search. Ahead scans again once the parser has passed
 * the scanned stretch.
 */
#include "richtext/reader/CTableLookahead.h"

#include "richtext/reader/CRtfTokenizer.h"
#include "richtext/reader/RtfWord.h"

#include <algorithm>
#include <climits>

namespace quorvane
{
namespace
{
// Equal to the column limit of CTableBuilder; a higher count here would expect columns that the
// builder does not make.
constexpr int MAX_CELLS = 63;

// Groups whose words and text are not the document's text.
bool IsHiddenGroup(RtfKeyword keyword)
{
    switch (keyword)
    {
    case RtfKeyword::Skip:
    case RtfKeyword::Fonttbl:
    case RtfKeyword::Colortbl:
    case RtfKeyword::Listtable:
    case RtfKeyword::Listoverridetable:
    case RtfKeyword::Pict:
    case RtfKeyword::Object:
    case RtfKeyword::Pn:
    case RtfKeyword::PnText:
        return true;
    default:
        return false;
    }
}

// Words that put something in the paragraph, and with it in a cell.
bool IsContent(RtfKeyword keyword)
{
    switch (keyword)
    {
    case RtfKeyword::Par:
    case RtfKeyword::Sect:
    case RtfKeyword::Line:
    case RtfKeyword::Tab:
    case RtfKeyword::U:
    case RtfKeyword::Character:
        return true;
    default:
        return false;
    }
}
} // namespace

CTableLookahead::Estimate CTableLookahead::Ahead()
{
    const qsizetype offset = m_tokens.Offset();
    if (m_rows.empty() || offset >= m_scannedTo)
        Scan(offset);
    // Finds the last row that starts at or before the offset. With starts 100, 250 and 400 and
    // offset 250, next is the third row, current is 1, and two rows remain.
    const auto next = std::upper_bound(m_rows.begin(), m_rows.end(), offset,
                                       [](qsizetype at, const Row& row) { return at < row.start; });
    const auto current = static_cast<std::size_t>(std::max<std::ptrdiff_t>(next - m_rows.begin() - 1, 0));
    return Estimate{.rows = static_cast<int>(std::min<std::size_t>(m_rows.size() - current, INT_MAX)),
                    .cells = m_cellsFrom[current],
                    .widestRow = m_widestFrom[current]};
}

void CTableLookahead::Scan(qsizetype from)
{
    m_rows.assign(1, Row{from, 1});
    CRtfTokenizer tokens(m_tokens.Bytes().sliced(from));
    // The scan begins inside a table, and perhaps inside groups opened earlier. More groups may
    // therefore end than start, and the first entry is kept so that back() stays valid.
    std::vector<bool> inTable{true}; // per open group
    bool rowEnded = false;
    bool cellEnded = false;
    // False where the table ends: something outside a table.
    const auto enter = [&](bool table)
    {
        if (!table)
            return false;
        if (rowEnded)
            m_rows.push_back(Row{from + tokens.Offset(), 1});
        else if (cellEnded)
            m_rows.back().cells = std::min(m_rows.back().cells + 1, MAX_CELLS);
        rowEnded = cellEnded = false;
        return true;
    };
    // The skipped group's end does not come as a token, so its entry is dropped here.
    const auto skipGroup = [&]
    {
        tokens.SkipGroup();
        if (inTable.size() > 1)
            inTable.pop_back();
    };
    bool more = true;
    while (more)
    {
        const CRtfTokenizer::Token token = tokens.Next();
        switch (token.kind)
        {
        case CRtfTokenizer::Kind::End:
            more = false;
            break;
        case CRtfTokenizer::Kind::GroupStart:
            inTable.push_back(inTable.back());
            break;
        case CRtfTokenizer::Kind::GroupEnd:
            if (inTable.size() > 1)
                inTable.pop_back();
            break;
        case CRtfTokenizer::Kind::Symbol:
            if (token.byte == '*')
                skipGroup();
            else if (token.byte == '\\' || token.byte == '{' || token.byte == '}' || token.byte == '~')
                more = enter(inTable.back());
            break;
        case CRtfTokenizer::Kind::Text:
        case CRtfTokenizer::Kind::Byte:
        case CRtfTokenizer::Kind::HexByte:
            more = enter(inTable.back());
            break;
        case CRtfTokenizer::Kind::Word:
        {
            const RtfKeyword keyword = RtfWord::Find(token.word).keyword;
            if (IsHiddenGroup(keyword))
                skipGroup();
            else if (keyword == RtfKeyword::Pard)
                inTable.back() = false;
            else if (keyword == RtfKeyword::Intbl)
                inTable.back() = true;
            else if (keyword == RtfKeyword::Row)
                rowEnded = true;
            else if (keyword == RtfKeyword::Cell)
            {
                // A cell's end is in a table whatever its paragraph says.
                more = enter(true);
                cellEnded = true;
            }
            else if (keyword == RtfKeyword::Bin)
                tokens.TakeBinary(token.param);
            else if (IsContent(keyword))
                more = enter(inTable.back());
            break;
        }
        }
    }
    m_scannedTo = from + tokens.Offset();
    m_cellsFrom.resize(m_rows.size());
    m_widestFrom.resize(m_rows.size());
    long long cells = 0;
    int widest = 1;
    // From the back, rows of 2 and 1 cells give m_cellsFrom {3, 1} and m_widestFrom {2, 1}.
    for (std::size_t i = m_rows.size(); i-- > 0;)
    {
        cells += m_rows[i].cells;
        widest = std::max(widest, m_rows[i].cells);
        m_cellsFrom[i] = cells;
        m_widestFrom[i] = widest;
    }
}
} // namespace quorvane
