/*
 * Edits the meeting's current action item through a form. Load fills the controls and keeps a
 * snapshot, m_loaded, of the item and its values; WriteInto later copies the controls into a given
 * item and reports whether they differ from that snapshot. WriteBack uses it on the loaded item
 * itself, AssignTask on a temporary copy that goes out as a task request. Without a snapshot
 * nothing is written, so Load has to come first. The overdue mark is worked out from the item and
 * not from the controls, and showing or hiding it makes the form lay itself out again.
 */
#include "ui/slips/CActionSlip.h"

#include "calendar/COutlookAutomation.h"
#include "calendar/MeetingRequests.h"
#include "document/CVexdalDoc.h"
#include "document/IUserInteraction.h"
#include "model/CActionItem.h"
#include "model/CMeeting.h"
#include "model/Clock.h"
#include "ui/controls/CDayWatch.h"
#include "ui/controls/CMultiColumnComboBox.h"
#include "ui/controls/CPickListComboBox.h"
#include "ui/controls/CTextLimit.h"
#include "ui/controls/ProgramStyle.h"
#include "ui/discussion/CMyRichEditView.h"
#include "ui/slips/SlipControls.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>

namespace quorvane
{
namespace
{
constexpr int ATTENDEE_ROLE = Qt::UserRole; // the row's attendee, by its place in the meeting's list
} // namespace

CActionSlip::CActionSlip(CVexdalDoc& doc, IUserInteraction& user, QWidget* parent)
    : CDiscussionSlip(doc, user, &PickLists::actionTitles, parent),
      m_agendaLabel(MakeSlipLabel("Agenda:", this)), m_agendaTitle(MakeSlipLabel("AGEND", this)),
      m_titleLabel(MakeSlipLabel("Title:", this)), m_assignedLabel(MakeSlipLabel("Assigned:", this)),
      m_assignee(new CMultiColumnComboBox(this)), m_dueLabel(MakeSlipLabel("Due:", this)),
      m_due(MakeDatePicker(QStringLiteral("due"), this)), m_late(MakeSlipLabel("Overdue", this)),
      m_completed(new QCheckBox(QStringLiteral("Completed"), this)),
      m_assignTask(new QPushButton(QStringLiteral("Assign Task"), this)),
      m_discussionLabel(MakeSlipLabel("Action Item Discussion:", this))
{
    setObjectName(QStringLiteral("actionSlip"));
    m_agendaTitle->setObjectName(QStringLiteral("agendaTitle"));
    // A title with characters such as < or & is shown as it stands and not read as markup.
    m_agendaTitle->setTextFormat(Qt::PlainText);
    m_assignee->setObjectName(QStringLiteral("assignee"));
    m_completed->setObjectName(QStringLiteral("completed"));
    m_late->setObjectName(QStringLiteral("late"));
    // Hidden by an explicit call, since ShowLate and Layout ask isHidden to learn whether the mark
    // takes up room.
    m_late->hide();
    ShowAsWarning(*m_late, true);
    m_assignTask->setObjectName(QStringLiteral("assignTask"));
    const COutlookAutomation* automation = GetOutlookAutomation();
    CTextLimit::Apply(*m_assignee->GetEditCtrl());
    // Decided once, when the slip is built; a null automation hides the button.
    m_assignTask->setVisible(automation != nullptr && automation->IsAvailable());
    connect(m_assignTask, &QPushButton::clicked, this, &CActionSlip::AssignTask);

    QTreeWidget* list = m_assignee->GetListCtrl();
    list->setColumnCount(1);
    list->setHeaderLabels({QStringLiteral("Col 1")});
    list->setColumnWidth(0, std::max(0, m_assignee->width() - 4));
    // The one column is as wide as the list; a name too long for it is cut rather than scrolled.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The clicked signal comes from the user and not from setChecked, so Load can set the box
    // without committing. The dateChanged signal does come from setDate, which is why Load blocks
    // the picker's signals.
    connect(m_completed, &QCheckBox::clicked, this, &CActionSlip::CommitDue);
    connect(m_due, &QDateEdit::dateChanged, this, &CActionSlip::CommitDue);
    // An action can become late while the slip stays open and untouched, so a change of day has to
    // run the check again.
    connect(new CDayWatch(this), &CDayWatch::dayChanged, this, &CActionSlip::ShowLate);
    SetTabOrder({&Title(), m_assignee, m_due, m_assignTask, m_completed, &Editor()});
}

CMinutesItem* CActionSlip::CurrentItem() const
{
    return CurrentAction();
}

CActionItem* CActionSlip::CurrentAction() const
{
    const CMeeting* meeting = Document().GetMeeting();
    return meeting == nullptr ? nullptr : meeting->GetCurrentAction();
}

void CActionSlip::Load()
{
    const CMeeting* meeting = Document().GetMeeting();
    if (meeting == nullptr)
        return;
    if (const CAgendaItem* agenda = meeting->GetCurrentAgenda())
        m_agendaTitle->setText(QString::fromStdString(agenda->GetTitle()));
    CActionItem* item = meeting->GetCurrentAction();
    if (item == nullptr)
        return;
    // The list is filled first and the text set after it, so the field ends up with the stored
    // text, including names that match no attendee.
    FillAssignees(item->GetAssignee());
    m_assignee->GetEditCtrl()->setText(QString::fromStdString(item->GetAssignee()));
    Title().setEditText(QString::fromStdString(item->GetTitle()));
    m_completed->setChecked(item->IsCompleted());
    const DateTime& due = item->GetDue();
    {
        // Loading is no edit of the date.
        const QSignalBlocker quiet(m_due);
        m_due->setDate(QDate(due.year, due.month, due.day));
    }
    LoadDiscussion(item->GetDiscussion());
    // Taken after the controls are filled, because shownDue is read back from the picker, which
    // may show another day than the stored one. ShowLate depends on the snapshot, so it has to
    // follow.
    m_loaded = Loaded{item, item->GetTitle(), item->GetAssignee(), item->IsCompleted(), due, m_due->date()};
    ShowLate();
    Title().setFocus(Qt::OtherFocusReason);
}

void CActionSlip::CommitDue()
{
    // The commit goes first because ShowLate reads the due date and the completed state from the
    // item, not from the controls.
    CommitItem();
    ShowLate();
}

void CActionSlip::ShowLate()
{
    const CActionItem* item = CurrentAction();
    // The mark belongs to the item the controls were loaded from; if the meeting's current action
    // is another one, late is false.
    const bool late = item != nullptr && m_loaded && m_loaded->item == item && item->IsOverdue(Clock::Now());
    const QString reason = late ? OverdueReason(item->GetDue()) : QString();
    ShowAsWarning(*m_due, late);
    m_due->setToolTip(reason);
    m_late->setToolTip(reason);
    // Nothing has to move when the mark already stands as wanted. The test is isHidden and not
    // isVisible, since a child of a window that is not on screen is not visible even after it was
    // shown. Late with the mark still hidden compares true with false and goes on.
    if (late == !m_late->isHidden())
        return;
    m_late->setVisible(late);
    Layout();
}

void CActionSlip::FillAssignees(const std::string& assignee)
{
    QTreeWidget* list = m_assignee->GetListCtrl();
    list->clear();
    // Needs an open meeting, which Load has checked before the call.
    const std::vector<Attendee> attendees = Document().GetMeeting()->GetAttendees();
    for (std::size_t i = 0; i < attendees.size(); ++i)
    {
        auto* row = new QTreeWidgetItem(list);
        row->setText(0, QString::fromStdString(attendees[i].name));
        // AssignTask finds the attendee by this place, so two attendees of the same name stay
        // apart.
        row->setData(0, ATTENDEE_ROLE, static_cast<int>(i));
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, attendees[i].IsNamedIn(assignee) ? Qt::Checked : Qt::Unchecked);
    }
    // What the text says stays as it is until the user ticks or clears a row.
    m_assignee->AcceptChecks();
}

void CActionSlip::WriteBack()
{
    CActionItem* item = CurrentAction();
    // When the current action has changed, the controls still hold the fields of the one loaded
    // before; writing them now would overwrite the wrong item.
    if (item == nullptr || !m_loaded || m_loaded->item != item)
        return;
    if (WriteInto(*item))
        Document().SetModifiedFlag();
}

// Needs m_loaded, which both callers check. The fields are compared with the snapshot and not with
// target, since target may be a blank copy. They are set even when they match: after an earlier
// commit the item can hold an edit the user has since taken back.
bool CActionSlip::WriteInto(CActionItem& target)
{
    const Loaded& loaded = *m_loaded;
    const std::string title = Title().currentText().toStdString();
    const std::string assignee = m_assignee->GetEditCtrl()->text().toStdString();
    const bool completed = m_completed->isChecked();
    bool changed = title != loaded.title || assignee != loaded.assignee || completed != loaded.completed;
    target.SetTitle(title);
    target.SetAssignee(assignee);
    target.SetCompleted(completed);
    // Read from the loaded item, because a copy has no discussion of its own yet. When
    // StoreDiscussion returns nothing, the loaded item keeps its text and a copy is given it.
    const std::string& stored = loaded.item->GetDiscussion();
    if (std::optional<std::string> discussion = StoreDiscussion(stored, changed))
        target.SetDiscussion(std::move(*discussion));
    else if (&target != loaded.item)
        target.SetDiscussion(stored);
    // Only the date: the time of day stays as it was.
    DateTime due = target.GetDue();
    // An untouched picker writes back the stored date and not the shown one. If a due date in the
    // year 1500 appeared as some later day and that day still shows, 1500 is kept.
    SetDatePart(due, m_due->date() != loaded.shownDue ? DatePart(m_due->date()) : loaded.due);
    target.SetDue(due);
    // The loaded date with the same time of day as due, so that the comparison sees the date
    // alone: 14 May 09:30 against 12 May 09:30 is a change, whatever time the loaded value had.
    DateTime loadedDate = due;
    SetDatePart(loadedDate, loaded.due);
    return changed || due != loadedDate;
}

void CActionSlip::AssignTask()
{
    // Any answer but Yes ends here, before a field is read or the document marked.
    if (User().ShowMessage("Email Task Assignment?", "Please Confirm", MessageIcon::Question,
                           IUserInteraction::Buttons::YesNo) != IUserInteraction::Answer::Yes)
        return;
    COutlookAutomation* automation = GetOutlookAutomation();
    const CMeeting* meeting = Document().GetMeeting();
    if (automation == nullptr || meeting == nullptr || !m_loaded)
        return;
    // A copy carries the fields as they stand, so the item itself changes only at the next write-back; the
    // edits still count as changes of the document.
    CActionItem task(nullptr);
    if (WriteInto(task))
        Document().SetModifiedFlag();
    const std::vector<Attendee> attendees = meeting->GetAttendees();
    std::vector<Attendee> assignees;
    const QTreeWidget* list = m_assignee->GetListCtrl();
    // The receivers come from the ticked rows and not from the text, so a typed name without a
    // ticked row adds nobody.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
    {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        const auto index = static_cast<std::size_t>(row->data(0, ATTENDEE_ROLE).toInt());
        // The rows date from the last fill while the attendees are read now; a place past the end
        // of a shorter list is skipped.
        if (row->checkState(0) == Qt::Checked && index < attendees.size())
            assignees.push_back(attendees[index]);
    }
    quorvane::SendTaskRequest(*automation, *meeting, Document().GetPathName(), *m_loaded->item, task,
                              assignees, User());
}

// ---- Layout -------------------------------------------------------------------------------------------

void CActionSlip::resizeEvent(QResizeEvent* event)
{
    CDiscussionSlip::resizeEvent(event);
    Layout();
}

void CActionSlip::Layout()
{
    const QFontMetrics metrics(font());
    const int t = metrics.height();
    const int right = width() - 5;
    const int assignedWidth = metrics.horizontalAdvance(m_assignedLabel->text());
    const int labelWidth = assignedWidth + 4;
    const int inputLeft = assignedWidth + 13;
    // The row of assignee and due date splits here: at a width of 610 this is 2 * 600 / 3 = 400,
    // so the assignee box ends at 392 and the due label starts at 400.
    const int twoThirds = (2 * (width() - 10)) / 3;

    const int ra0 = t + 4;
    m_agendaLabel->setGeometry(5, 5, labelWidth, ra0);
    m_agendaTitle->setGeometry(inputLeft, 5, std::max(0, right - inputLeft), ra0);

    const int yt = 5 + ra0 + 4;
    const int rt = RowHeight(t + 8, Title());
    m_titleLabel->setGeometry(5, yt, labelWidth, rt);
    Title().setGeometry(inputLeft, yt, std::max(0, right - inputLeft), rt);

    const int ya = yt + rt + 4;
    const int ra = RowHeight(t + 4, *m_due);
    m_assignedLabel->setGeometry(5, ya, labelWidth, ra);
    m_assignee->setGeometry(inputLeft, ya, std::max(0, twoThirds - 8 - inputLeft), ra);
    // Keeps the list's one column in step with the box, whose width has just changed.
    m_assignee->GetListCtrl()->setColumnWidth(0, std::max(0, m_assignee->width() - 2));
    const int dueWidth = metrics.horizontalAdvance(m_dueLabel->text()) + 4;
    m_dueLabel->setGeometry(twoThirds, ya, dueWidth, ra);
    // While the action is late its mark takes the end of the row.
    const int lateWidth = !m_late->isHidden() ? metrics.horizontalAdvance(m_late->text()) + 8 : 0;
    // With right at 605 and a mark text 50 wide, lateWidth is 58: the picker ends at 547 and the
    // mark runs from 553 to 605. Without the mark the picker reaches 605.
    m_due->setGeometry(twoThirds + dueWidth, ya, std::max(0, right - twoThirds - dueWidth - lateWidth), ra);
    m_late->setGeometry(right - lateWidth + 6, ya, std::max(0, lateWidth - 6), ra);

    const int yb = ya + ra + 4;
    const int rb = RowHeight(t + 8, *m_completed);
    m_discussionLabel->setGeometry(5, yb, metrics.horizontalAdvance(m_discussionLabel->text()) + 4, rb);
    const int half = metrics.horizontalAdvance(m_assignTask->text()) / 2;
    const int buttonWidth = std::max(2 * half + 20, m_assignTask->sizeHint().width());
    m_assignTask->setGeometry((width() - 10) / 2 - buttonWidth / 2, yb, buttonWidth, rb);
    const int completedWidth = m_completed->sizeHint().width();
    m_completed->setGeometry(right - completedWidth, yb, completedWidth, rb);

    // The discussion takes the height that is left; max keeps it from going negative when the slip
    // is lower than its rows.
    const int editorTop = yb + rb;
    Editor().setGeometry(5, editorTop, std::max(0, width() - 10), std::max(0, height() - editorTop - 5));
}
} // namespace quorvane
