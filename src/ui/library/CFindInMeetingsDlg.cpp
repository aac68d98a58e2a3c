/*
 * Takes words from a field, passes them to the search function it was given and lists the hits,
 * with a note below that tells the count or the failure. Find() and Repeat() both end in Run(),
 * which empties the list and fills it anew. Each row carries its meeting path and item position as
 * data on the meeting column. Opening a row sends these two out through openRequested, and
 * Repeat() uses them to find the chosen row again.
 */
#include "ui/library/CFindInMeetingsDlg.h"

#include "ui/library/CMarkedTextDelegate.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace quorvane
{
CFindInMeetingsDlg::CFindInMeetingsDlg(Search search, QWidget* parent)
    : QDialog(parent), m_search(std::move(search)), m_words(new QLineEdit(this)),
      m_results(new QTreeWidget(this)), m_note(new QLabel(this))
{
    setObjectName(QStringLiteral("findInMeetingsDialog"));
    setWindowTitle(QStringLiteral("Find in Meetings"));
    m_words->setObjectName(QStringLiteral("findWords"));
    m_words->setPlaceholderText(
        QStringLiteral("Words to find; end a word with * to find the words it begins"));
    auto* label = new QLabel(QStringLiteral("Fi&nd:"), this);
    label->setBuddy(m_words);
    auto* find = new QPushButton(QStringLiteral("&Find"), this);
    find->setDefault(true);
    find->setAutoDefault(true);
    connect(find, &QPushButton::clicked, this, &CFindInMeetingsDlg::Find);
    connect(m_words, &QLineEdit::returnPressed, this, &CFindInMeetingsDlg::Find);

    m_results->setObjectName(QStringLiteral("findResults"));
    m_results->setHeaderLabels({QStringLiteral("Meeting"), QStringLiteral("Item"), QStringLiteral("Found")});
    m_results->setRootIsDecorated(false);
    m_results->setUniformRowHeights(true);
    // The view does not take ownership of a delegate, so the list is made its parent. The other
    // two columns keep the standard delegate, which matters because their titles are not escaped
    // for rich text.
    m_results->setItemDelegateForColumn(COLUMN_FOUND, new CMarkedTextDelegate(m_results));
    m_results->header()->setStretchLastSection(true);
    connect(m_results, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item)
            {
                // The data sits on the meeting column, whichever column was activated.
                emit openRequested(item->data(COLUMN_MEETING, PATH_ROLE).toString(),
                                   item->data(COLUMN_MEETING, POSITION_ROLE).toInt());
            });
    m_note->setObjectName(QStringLiteral("findNote"));

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_words, 1);
    row->addWidget(find);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(m_results, 1);
    layout->addWidget(m_note);
    layout->addWidget(buttons);
    resize(760, 420);
}

void CFindInMeetingsDlg::Find()
{
    // With no result to keep, the best hit becomes the current one.
    Run(m_words->text(), std::nullopt);
}

void CFindInMeetingsDlg::Repeat()
{
    // The path and position are copied out first, because Run() clears the list and deletes the
    // item they come from.
    std::optional<Found> chosen;
    if (const QTreeWidgetItem* current = m_results->currentItem())
        chosen = Found(current->data(COLUMN_MEETING, PATH_ROLE).toString(),
                       current->data(COLUMN_MEETING, POSITION_ROLE).toInt());
    // Uses the stored query, not the field, so words half typed when the library changes are not
    // searched for.
    Run(m_query, chosen);
}

void CFindInMeetingsDlg::Run(const QString& words, const std::optional<Found>& choose)
{
    // Blank words are stored as well, so a later Repeat() leaves the list empty instead of
    // bringing back an older search.
    m_query = words;
    m_results->clear();
    if (words.trimmed().isEmpty())
    {
        m_note->clear();
        return;
    }
    const ResultOf<SearchHits> hits = m_search(words.toStdString());
    if (!hits)
    {
        m_note->setText(QString::fromStdString(hits.GetFailure().Message()));
        return;
    }
    QTreeWidgetItem* chosen = nullptr;
    for (const SearchHit& hit : hits.Value().best)
    {
        const DateTime& start = hit.meetingStart;
        const QString held =
            QLocale().toString(QDate(start.year, start.month, start.day), QLocale::ShortFormat);
        const QString path = QString::fromStdString(hit.meetingPath);
        auto* item = new QTreeWidgetItem(
            m_results, {QStringLiteral("%1 (%2)").arg(QString::fromStdString(hit.meetingTitle), held),
                        QString::fromStdString(hit.itemTitle), CMarkedTextDelegate::Html(hit.snippet)});
        item->setData(COLUMN_MEETING, PATH_ROLE, path);
        item->setData(COLUMN_MEETING, POSITION_ROLE, hit.itemPosition);
        item->setToolTip(COLUMN_MEETING, path);
        // The same item is recognised by path and position together. If it now stands at another
        // place of the outline, it no longer matches and the first row is chosen.
        if (chosen == nullptr && choose && *choose == Found(path, hit.itemPosition))
            chosen = item;
    }
    // This counts the rows shown, not all matches: 50 rows with more set read "More than 50
    // items".
    const std::size_t found = hits.Value().best.size();
    m_note->setText(
        hits.Value().more
            ? QStringLiteral("More than %1 items hold these words; the %1 that match best are shown.")
                  .arg(found)
        : found == 0 ? QStringLiteral("No meeting of the library holds these words.")
        : found == 1 ? QStringLiteral("1 item found.")
                     : QStringLiteral("%1 items found.").arg(found));
    m_results->resizeColumnToContents(COLUMN_MEETING);
    m_results->resizeColumnToContents(COLUMN_ITEM);
    // No earlier choice, or one no longer found, falls back to the first row; an empty list gives
    // nullptr here, hence the second test.
    if (chosen == nullptr)
        chosen = m_results->topLevelItem(0);
    if (chosen != nullptr)
    {
        m_results->setCurrentItem(chosen);
        m_results->scrollToItem(chosen);
    }
}
} // namespace quorvane
