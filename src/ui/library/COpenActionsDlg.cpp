/*
 * Shows a library's open actions as a table that can be narrowed, sorted and opened from.
 * SetActions turns the actions into rows of a standard item model; the table looks at them through
 * COpenActionsFilter, which the name box and the text field drive by signals. A cell keeps its
 * display text apart from the value it sorts by, and the title cell also carries the meeting's
 * path and the action's position. Activating a row reads those two back and emits openRequested,
 * so the dialog itself opens nothing.
 */
#include "ui/library/COpenActionsDlg.h"

#include "library/IsoDate.h"
#include "ui/controls/ProgramStyle.h"
#include "ui/library/COpenActionsFilter.h"

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <set>

namespace quorvane
{
namespace
{
// The time of day is dropped. Numbers that form no calendar day, such as 0-0-0, give an invalid
// QDate.
QDate DateOf(const DateTime& date)
{
    return QDate(date.year, date.month, date.day);
}

// A cell that shows text and sorts by value (a date as a date, a count as a number).
QStandardItem* Cell(const QString& text, const QVariant& value)
{
    auto* item = new QStandardItem(text);
    // The table sorts by this role and not by the text: as texts "10" would come before "9", as
    // numbers 9 comes first.
    item->setData(value, COpenActionsDlg::SORT_ROLE);
    item->setEditable(false);
    return item;
}

QStandardItem* Cell(const QString& text)
{
    return Cell(text, text);
}
} // namespace

COpenActionsDlg::COpenActionsDlg(QWidget* parent)
    : QDialog(parent), m_model(new QStandardItemModel(0, COLUMN_COUNT, this)),
      m_filter(new COpenActionsFilter(this)), m_table(new QTableView(this)), m_assignee(new QComboBox(this)),
      m_text(new QLineEdit(this)), m_note(new QLabel(this))
{
    setObjectName(QStringLiteral("openActionsDialog"));
    setWindowTitle(QStringLiteral("Open Actions"));
    m_model->setHorizontalHeaderLabels({QStringLiteral("Action"), QStringLiteral("Assigned"),
                                        QStringLiteral("Due"), QStringLiteral("Meeting"),
                                        QStringLiteral("Held"), QStringLiteral("Rolled Over")});
    m_filter->setSourceModel(m_model);
    m_filter->setSortRole(SORT_ROLE);
    // Matters for the columns whose sort value is a text: "budget" and "Budget" rank alike.
    m_filter->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_table->setObjectName(QStringLiteral("openActions"));
    m_table->setModel(m_filter);
    m_table->setSortingEnabled(true);
    // The order the table starts with, earliest due date first. The proxy sorts dynamically by
    // default, so rows that SetActions adds later fall into the order in force by then.
    m_table->sortByColumn(COLUMN_DUE, Qt::AscendingOrder);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    // The index belongs to the proxy, whose row numbers follow the filter and the sort, so the
    // title cell is looked up through m_filter too. With the model's row 5 shown at the top,
    // index.row() is 0 and the proxy maps it back to 5.
    connect(m_table, &QTableView::activated, this,
            [this](const QModelIndex& index)
            {
                const QModelIndex title = m_filter->index(index.row(), COLUMN_TITLE);
                emit openRequested(title.data(PATH_ROLE).toString(), title.data(POSITION_ROLE).toInt());
            });

    m_assignee->setObjectName(QStringLiteral("assigneeFilter"));
    m_text->setObjectName(QStringLiteral("textFilter"));
    m_text->setPlaceholderText(QStringLiteral("Words in the action or meeting"));
    m_text->setClearButtonEnabled(true);
    // Index 0 is "(Everyone)" and -1 means no entry; both hand over an empty name, which switches
    // the assignee filter off.
    connect(m_assignee, &QComboBox::currentIndexChanged, this,
            [this](int index)
            { m_filter->SetAssignee(index <= 0 ? QString() : m_assignee->itemText(index)); });
    connect(m_text, &QLineEdit::textChanged, m_filter, &COpenActionsFilter::SetText);

    auto* filters = new QHBoxLayout;
    auto* assigneeLabel = new QLabel(QStringLiteral("&Assigned:"), this);
    assigneeLabel->setBuddy(m_assignee);
    auto* textLabel = new QLabel(QStringLiteral("&Containing:"), this);
    textLabel->setBuddy(m_text);
    filters->addWidget(assigneeLabel);
    filters->addWidget(m_assignee, 1);
    filters->addWidget(textLabel);
    filters->addWidget(m_text, 2);

    m_note->setObjectName(QStringLiteral("libraryNote"));
    m_note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_note);
    layout->addWidget(buttons);
    resize(760, 420);
}

void COpenActionsDlg::SetActions(const std::vector<OpenAction>& actions)
{
    // Read before the box is cleared further down. Index 0 counts as no choice, so the text
    // "(Everyone)" is not taken for a name.
    const QString chosen = m_assignee->currentIndex() > 0 ? m_assignee->currentText() : QString();
    // Removing the rows keeps the header labels, which clear() would drop as well.
    m_model->removeRows(0, m_model->rowCount());
    // The set drops duplicates and sorts: "Bo; Ann" in one action and "Ann" in another give Ann,
    // Bo.
    std::set<QString> names;
    for (const OpenAction& action : actions)
    {
        const QString assignees = QString::fromStdString(action.assignees);
        // Split by the function the filter uses too, so a name offered in the box is found again
        // in the rows.
        for (const QString& name : COpenActionsFilter::Names(assignees))
            names.insert(name);
        QStandardItem* title = Cell(QString::fromStdString(action.title));
        title->setData(QString::fromStdString(action.meetingPath), PATH_ROLE);
        title->setData(action.itemPosition, POSITION_ROLE);
        const DateTime& start = action.meetingStart;
        const QDateTime held(DateOf(start), QTime(start.hour, start.minute));
        const QLocale locale;
        // The cells must stand in the order of the Column values, since the header labels and the
        // lookups by column count on it.
        QList<QStandardItem*> row{
            title,
            Cell(assignees),
            Cell(locale.toString(DateOf(action.due), ShortDateFormat()), DateOf(action.due)),
            Cell(QString::fromStdString(action.meetingTitle)),
            Cell(locale.toString(held, ShortDateFormat() + u' ' + TimeOfDayFormat()), held),
            Cell(QString::number(action.rolledOver), action.rolledOver),
        };
        row[COLUMN_MEETING]->setToolTip(QString::fromStdString(action.meetingPath));
        if (action.overdue)
        {
            // The same words and colour as the outline's mark.
            const QString why = OverdueReason(action.due);
            // Qt colours items and not rows, so the mark is set cell by cell.
            for (QStandardItem* cell : row)
            {
                cell->setForeground(WarningColor());
                cell->setToolTip(why);
            }
            title->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
        }
        // From here the model owns the cells, and removeRows deletes them at the next fill.
        m_model->appendRow(row);
    }
    // Refilling the box would otherwise emit currentIndexChanged and run the filter on passing
    // states. The blocker holds until the function returns, so the filter is told by hand below.
    QSignalBlocker blocker(m_assignee);
    m_assignee->clear();
    m_assignee->addItem(QStringLiteral("(Everyone)"));
    for (const QString& name : names)
        m_assignee->addItem(name);
    // findText gives -1 for a name that has left the list, and max turns that into 0,
    // "(Everyone)".
    m_assignee->setCurrentIndex(std::max(0, m_assignee->findText(chosen)));
    m_filter->SetAssignee(m_assignee->currentIndex() > 0 ? chosen : QString());
    m_table->resizeColumnsToContents();
}

// Called without details, this also clears the tooltip of an earlier note.
void COpenActionsDlg::SetNote(const QString& note, const QString& details)
{
    m_note->setText(note);
    m_note->setToolTip(details);
}
} // namespace quorvane
