/*
 * Decides which rows of the open actions table pass: a setter stores its criterion and has the
 * rows judged again by filterAcceptsRow, which wants both criteria met.
 */
#include "ui/library/COpenActionsFilter.h"

#include "ui/library/COpenActionsDlg.h"

namespace quorvane
{
void COpenActionsFilter::SetAssignee(const QString& assignee)
{
    m_assignee = assignee;
    invalidateFilter();
}

void COpenActionsFilter::SetText(const QString& text)
{
    // Blanks alone count as no text.
    m_text = text.trimmed();
    invalidateFilter();
}

QStringList COpenActionsFilter::Names(const QString& assignees)
{
    QStringList names;
    // "Ann; ;Bo;" gives Ann and Bo.
    for (const QString& name : assignees.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!name.trimmed().isEmpty())
            names.append(name.trimmed());
    return names;
}

bool COpenActionsFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const auto text = [&](int column)
    { return sourceModel()->index(sourceRow, column, sourceParent).data().toString(); };
    const QString assignees = text(COpenActionsDlg::COLUMN_ASSIGNEES);
    // Whole names are compared, case included: "Ann" does not find "Annette".
    if (!m_assignee.isEmpty() && !Names(assignees).contains(m_assignee))
        return false;
    if (m_text.isEmpty())
        return true;
    // The text must occur in one piece within one column.
    for (const int column :
         {COpenActionsDlg::COLUMN_TITLE, COpenActionsDlg::COLUMN_ASSIGNEES, COpenActionsDlg::COLUMN_MEETING})
        if (text(column).contains(m_text, Qt::CaseInsensitive))
            return true;
    return false;
}
} // namespace quorvane
