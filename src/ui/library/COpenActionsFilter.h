#pragma once

#include <QSortFilterProxyModel>
#include <QString>

namespace quorvane
{
// The register's rows that match the chosen assignee (empty: everyone) and hold the text in the action's
// title, its assignees or its meeting's title.
class COpenActionsFilter : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void SetAssignee(const QString& assignee);
    void SetText(const QString& text);

    // One name of an assignee text ("Ann; Bo;") each.
    static QStringList Names(const QString& assignees);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString m_assignee;
    QString m_text;
};
} // namespace quorvane
