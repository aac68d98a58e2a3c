#pragma once

#include "richtext/reader/CTableLookahead.h"

#include <vector>

class QTextCursor;
class QTextTable;

namespace quorvane
{
// Lays the paragraphs of RTF table rows out in a QTextTable: a table begins with the first paragraph in a
// table, takes a row for each \row and a column for each \cell of a row, and ends before the first paragraph
// that is not in a table.
//
// Qt lays a table out as a grid and lays the grid out again after each change of rows or columns, and takes
// time in proportion to the table's size for each cell it takes away. So a table is made at the size the
// lookahead expects; should it grow beyond, rows and columns are added many at a time and the ones left over
// are taken away when the table ends. So that a table
// holds cells in proportion to the cells its rows end, a table has at most 63 columns, as in word processors,
// and a row or a column that would leave the table mostly empty is not added: the row begins a table of its
// own, the cell's paragraphs go on in the row's last cell.
class CTableBuilder
{
public:
    CTableBuilder(QTextCursor& cursor, const CRtfTokenizer& tokens) : m_cursor(cursor), m_ahead(tokens) {}

    bool InTable() const { return m_table != nullptr; }
    void BeginRowDefinition() { m_cellRights.clear(); }
    // right: where the cell ends, in twips from where the row begins (\cellx).
    void DefineCell(int right);

    enum class Place
    {
        Unchanged,
        NewCell,       // the cursor is at the start of a cell
        EndOfLastCell, // the cursor is at the end of the row's last cell, where a paragraph is to begin
    };
    // Places the cursor where a paragraph of the table goes: after \cell the next cell, after \row the first
    // cell of the next row, and outside a table the first cell of a new one.
    Place EnterCell();
    void EndCell() { m_cellEnded = true; }
    void EndRow();
    // The cursor goes after the table.
    void Leave();
    // The document ends: the rows and columns added ahead are taken away.
    void Finish();

private:
    void Begin(int columns);
    // Whether the table may have that many cells more without most of them empty.
    bool Affordable(long long cells) const;
    void Trim();

    QTextCursor& m_cursor;
    CTableLookahead m_ahead;
    QTextTable* m_table = nullptr;
    int m_row = 0;
    int m_column = 0;
    int m_columns = 0;             // columns in use; the table may have more, added ahead
    std::vector<int> m_cellRights; // \cellx since \trowd
    long long m_cellsEntered = 0;
    bool m_cellEnded = false;
    bool m_rowEnded = false;
};
} // namespace quorvane
