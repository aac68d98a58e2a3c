#pragma once

#include "library/SearchHits.h"
#include "model/Result.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QTreeWidget;

namespace quorvane
{
// Edit > Find in Meetings: the words to find, and the items of the library that hold them, best first,
// as meeting, item and a piece of the text with the words in bold. A double-click asks for the item in its
// meeting.
class CFindInMeetingsDlg : public QDialog
{
    Q_OBJECT

public:
    using Search = std::function<ResultOf<SearchHits>(const std::string&)>;
    enum Column
    {
        COLUMN_MEETING,
        COLUMN_ITEM,
        COLUMN_FOUND
    };
    static constexpr int PATH_ROLE = Qt::UserRole + 1;
    static constexpr int POSITION_ROLE = Qt::UserRole + 2;

    CFindInMeetingsDlg(Search search, QWidget* parent);

    // Looks for the words in the field.
    void Find();
    // Looks again for the words last looked for, as the library has changed; the result chosen stays
    // chosen while it is still found.
    void Repeat();

    QLineEdit* Words() const { return m_words; }
    QTreeWidget* Results() const { return m_results; }
    QLabel* Note() const { return m_note; }

signals:
    void openRequested(const QString& path, int position);

private:
    // A result: its meeting file and the item's place in the outline.
    using Found = std::pair<QString, int>;
    void Run(const QString& words, const std::optional<Found>& choose);

    Search m_search;
    QString m_query; // the words last looked for
    QLineEdit* m_words;
    QTreeWidget* m_results;
    QLabel* m_note;
};
} // namespace quorvane
