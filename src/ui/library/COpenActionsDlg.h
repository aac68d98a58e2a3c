#pragma once

#include "library/OpenAction.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QStandardItemModel;
class QTableView;

namespace quorvane
{
class COpenActionsFilter;

// Tools > Open Actions: every unfinished action of the library, filtered by assignee and text, sorted by
// any column; overdue rows stand out and say why. A double-click asks for the action in its meeting.
class COpenActionsDlg : public QDialog
{
    Q_OBJECT

public:
    enum Column
    {
        COLUMN_TITLE,
        COLUMN_ASSIGNEES,
        COLUMN_DUE,
        COLUMN_MEETING,
        COLUMN_HELD,
        COLUMN_ROLLED_OVER,
        COLUMN_COUNT
    };
    // The row's meeting file and the action's place in its outline, on the title cell.
    static constexpr int PATH_ROLE = Qt::UserRole + 1;
    static constexpr int POSITION_ROLE = Qt::UserRole + 2;
    // What a column sorts by: dates as dates and counts as numbers, whatever the locale shows.
    static constexpr int SORT_ROLE = Qt::UserRole + 3;

    explicit COpenActionsDlg(QWidget* parent);

    // Fills the table anew, keeping the filters and the sort the user chose.
    void SetActions(const std::vector<OpenAction>& actions);
    // A line under the table: how the library stands (indexing, skipped files, a failure).
    void SetNote(const QString& note, const QString& details = {});

    QTableView* Table() const { return m_table; }
    QComboBox* AssigneeFilter() const { return m_assignee; }
    QLineEdit* TextFilter() const { return m_text; }

signals:
    void openRequested(const QString& path, int position);

private:
    QStandardItemModel* m_model;
    COpenActionsFilter* m_filter;
    QTableView* m_table;
    QComboBox* m_assignee;
    QLineEdit* m_text;
    QLabel* m_note;
};
} // namespace quorvane
