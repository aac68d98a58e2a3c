#pragma once

#include "model/DateTime.h"
#include "ui/slips/CDiscussionSlip.h"

#include <QDate>

#include <optional>
#include <string>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace quorvane
{
class CActionItem;
class CMultiColumnComboBox;

// The slip of an action item: the title of its agenda item, and the action's title, assignees, due date,
// completed mark and discussion. The assignees are ticked in a list of the meeting's attendees. It loads
// the meeting's current action item at every reload and writes back only into the item it loaded, marking
// the document changed when a field differs from what it loaded; "Completed" and the due date show in the
// overview at once, and a due date that has passed is shown as late.
class CActionSlip : public CDiscussionSlip
{
    Q_OBJECT

public:
    CActionSlip(CVexdalDoc& doc, IUserInteraction& user, QWidget* parent);

protected:
    CMinutesItem* CurrentItem() const override;
    void Load() override;
    void WriteBack() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CActionItem* CurrentAction() const;
    // Writes the controls into target (the loaded item, or a copy to hand on) and tells whether they
    // differ from what was loaded.
    bool WriteInto(CActionItem& target);
    void FillAssignees(const std::string& assignee);
    // The due date or "Completed" changed: into the item and the overview now.
    void CommitDue();
    // Marks the due date as late while the loaded action is overdue today.
    void ShowLate();
    // "Assign Task": the slip's fields as they stand go out as a task request to the ticked attendees.
    void AssignTask();
    void Layout();

    QLabel* m_agendaLabel;
    QLabel* m_agendaTitle;
    QLabel* m_titleLabel;
    QLabel* m_assignedLabel;
    CMultiColumnComboBox* m_assignee;
    QLabel* m_dueLabel;
    QDateEdit* m_due;
    QLabel* m_late; // shown beside the due date while the action is overdue
    QCheckBox* m_completed;
    // Sends the action as a task request to the ticked attendees; hidden when the program cannot send one.
    QPushButton* m_assignTask;
    QLabel* m_discussionLabel;

    struct Loaded
    {
        CActionItem* item; // not owning; write-back goes only here
        std::string title;
        std::string assignee;
        bool completed;
        DateTime due;
        QDate shownDue; // what the picker showed of it: a date it cannot show stays unless changed
    };
    std::optional<Loaded> m_loaded;
};
} // namespace quorvane
