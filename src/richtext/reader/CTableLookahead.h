#pragma once

#include <QtGlobal>

#include <vector>

namespace quorvane
{
class CRtfTokenizer;

// Looks ahead in the RTF to the end of the table that reading has just entered: how many rows it will have
// and how many cells they hold. Qt takes time in proportion to a table's size to take rows away from it or to
// add rows to it, so a table is best made at its final size in one go.
//
// It reads the words that decide a table (\intbl, \pard, \cell, \row and the groups around them) the way the
// parser does, but not every destination: what it says is an estimate, exact for what word processors
// write. The rows it has seen are kept, so a table that ends early (the parser begins another) asks again
// without reading the same bytes again.
class CTableLookahead
{
public:
    explicit CTableLookahead(const CRtfTokenizer& tokens) : m_tokens(tokens) {}

    struct Estimate
    {
        int rows = 1;
        long long cells = 1; // cells the rows enter
        int widestRow = 1;   // cells of the row that enters most
    };
    // Of the table whose row reading stands in.
    Estimate Ahead();

private:
    void Scan(qsizetype from);

    struct Row
    {
        qsizetype start; // the offset after the first thing the row holds
        int cells;
    };
    const CRtfTokenizer& m_tokens;
    std::vector<Row> m_rows;            // the rows seen by the last scan, in order
    std::vector<long long> m_cellsFrom; // cells of the rows from this one on
    std::vector<int> m_widestFrom;      // the widest of the rows from this one on
    qsizetype m_scannedTo = -1;         // where the last scan stopped
};
} // namespace quorvane
