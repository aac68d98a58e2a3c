/*
 * Turns the ends of cells and rows into the cells of a QTextTable. EndCell and EndRow just leave a
 * flag that the next EnterCell acts on, so a trailing \cell or \row adds nothing. The table may be
 * made with spare rows and columns: m_row and m_columns mark the part in use, and Trim cuts off
 * the rest when Leave or Finish ends the table. The cursor belongs to the caller and is moved from
 * here.
 */
#include "richtext/reader/CTableBuilder.h"

#include "richtext/Twips.h"

#include <QTextCursor>
#include <QTextTable>

#include <algorithm>

namespace quorvane
{
namespace
{
constexpr int MAX_COLUMNS = 63;
constexpr int WIDEST_COLUMN = 31680; // twips: 22 inches, the widest paper of word processors
} // namespace

void CTableBuilder::DefineCell(int right)
{
    if (m_cellRights.size() < std::size_t(MAX_COLUMNS))
        m_cellRights.push_back(right);
}

CTableBuilder::Place CTableBuilder::EnterCell()
{
    if (!m_table)
    {
        Begin(std::max(1, int(m_cellRights.size())));
        return Place::NewCell;
    }
    if (m_rowEnded)
    {
        m_rowEnded = m_cellEnded = false;
        // The new row costs m_columns cells. With 10 columns and one cell entered per row, the
        // seventh row still fits (60 + 10 <= 2 * 6 + 63), the eighth does not (70 + 10 > 2 * 7 +
        // 63).
        if (!Affordable(m_columns))
        {
            Leave();
            Begin(1);
            return Place::NewCell;
        }
        ++m_row;
        m_column = 0;
        if (m_row >= m_table->rows())
            m_table->appendRows(m_table->rows());
    }
    else if (m_cellEnded)
    {
        m_cellEnded = false;
        // A further column costs one cell for each row so far. When it is refused, m_cellEnded is
        // already cleared, so later paragraphs stay in this cell until the next \cell.
        if (m_column + 1 >= m_columns && (m_columns >= MAX_COLUMNS || !Affordable(m_row + 1)))
        {
            m_cursor = m_table->cellAt(m_row, m_column).lastCursorPosition();
            return Place::EndOfLastCell;
        }
        ++m_column;
        m_columns = std::max(m_columns, m_column + 1);
        if (m_columns > m_table->columns())
            m_table->appendColumns(std::min(m_table->columns(), MAX_COLUMNS - m_table->columns()));
    }
    else
        return Place::Unchanged;
    ++m_cellsEntered;
    m_cursor = m_table->cellAt(m_row, m_column).firstCursorPosition();
    return Place::NewCell;
}

void CTableBuilder::EndRow()
{
    if (m_table)
    {
        m_rowEnded = true;
        m_cellEnded = false;
    }
}

void CTableBuilder::Begin(int columns)
{
    QTextTableFormat format;
    format.setCellPadding(2);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    // Columns as wide as the row defines them; a row whose cells do not follow one another fills the width.
    QList<QTextLength> widths;
    int left = 0;
    for (const int right : m_cellRights)
    {
        if (right <= left)
            break;
        widths.append(
            QTextLength(QTextLength::FixedLength, std::min(right - left, WIDEST_COLUMN) / TWIPS_PER_PIXEL));
        left = right;
    }
    // Made at the size expected, unless that would leave it mostly empty.
    const CTableLookahead::Estimate ahead = m_ahead.Ahead();
    const int widest = std::min(std::max(columns, ahead.widestRow), MAX_COLUMNS);
    // 100 rows of 3 cells pass, as 300 <= 2 * 300 + 63. If one row has 10 cells and the other 99
    // have one, 1000 > 2 * 109 + 63, and the table starts with a single row.
    const bool expected = static_cast<long long>(ahead.rows) * widest <= 2 * ahead.cells + MAX_COLUMNS;
    const int madeColumns = expected ? widest : columns;
    if (widths.size() == qsizetype(m_cellRights.size()) && !widths.isEmpty())
    {
        // Qt keeps a width for each column as it adds and takes away columns, and must find one for each.
        widths.resize(std::min<qsizetype>(widths.size(), madeColumns));
        while (widths.size() < madeColumns)
            widths.append(widths.back());
        format.setColumnWidthConstraints(widths);
    }
    else
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    m_table = m_cursor.insertTable(expected ? ahead.rows : 1, madeColumns, format);
    m_row = m_column = 0;
    m_columns = columns;
    m_cellsEntered = 1;
    m_cellEnded = m_rowEnded = false;
}

bool CTableBuilder::Affordable(long long cells) const
{
    return (m_row + 1LL) * m_columns + cells <= 2 * m_cellsEntered + MAX_COLUMNS;
}

void CTableBuilder::Leave()
{
    Trim();
    // Trim has to come first, because removing cells changes lastPosition().
    m_cursor.setPosition(m_table->lastPosition() + 1);
    m_table = nullptr;
}

void CTableBuilder::Finish()
{
    if (m_table)
        Trim();
}

void CTableBuilder::Trim()
{
    // m_row + 1 and m_columns are at least 1, so a cell remains; Qt deletes a table that loses all
    // its rows.
    if (m_table->rows() > m_row + 1)
        m_table->removeRows(m_row + 1, m_table->rows() - m_row - 1);
    if (m_table->columns() > m_columns)
        m_table->removeColumns(m_columns, m_table->columns() - m_columns);
}
} // namespace quorvane
