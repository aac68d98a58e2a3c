#pragma once

#include "library/SearchHit.h"
#include "model/Result.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QTreeWidget;

// Edit > Find in Meetings: the words to find, and the items of the library that hold them, best first,
// as meeting, item and a piece of the text with the words in bold. A double-click asks for the item in its
// meeting.
class CFindInMeetingsDlg : public QDialog
{
    Q_OBJECT

public:
    using Search = std::function<quorvane::ResultOf<std::vector<quorvane::SearchHit>>(const std::string&)>;
    enum Column
    {
        COLUMN_MEETING,
        COLUMN_ITEM,
        COLUMN_FOUND
    };
    static constexpr int PATH_ROLE = Qt::UserRole + 1;
    static constexpr int POSITION_ROLE = Qt::UserRole + 2;

    CFindInMeetingsDlg(Search search, QWidget* parent);

    // Looks for the words in the field again (the library may have changed).
    void Find();

    QLineEdit* Words() const { return m_words; }
    QTreeWidget* Results() const { return m_results; }
    QLabel* Note() const { return m_note; }

signals:
    void openRequested(const QString& path, int position);

private:
    Search m_search;
    QLineEdit* m_words;
    QTreeWidget* m_results;
    QLabel* m_note;
};
