/*
 * Carries the meeting between the document and the form's controls. A reload runs Load, which
 * fills the controls and keeps both the loaded values and what the pickers then showed; WriteBack
 * compares the controls with these to choose what to store and whether the document counts as
 * modified. WriteBack runs at a commit, when the title or place field is left, and ahead of the
 * attendee dialog and the invitations, so that both start from what the form shows. Until a first
 * Load has found a meeting, WriteBack does nothing.
 */
#include "ui/slips/CMeetingSlip.h"

#include "calendar/COutlookAutomation.h"
#include "calendar/MeetingRequests.h"
#include "document/CVexdalDoc.h"
#include "document/IUserInteraction.h"
#include "model/CMeeting.h"
#include "ui/controls/CAttendeeList.h"
#include "ui/controls/CPickListComboBox.h"
#include "ui/controls/ProgramStyle.h"
#include "ui/dialogs/CChooseContactsDlg.h"
#include "ui/slips/SlipControls.h"

#include <QDateEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTreeWidget>

#include <algorithm>

namespace quorvane
{
namespace
{
constexpr int PRESENT_ROLE = Qt::UserRole; // a row's present mark as it was loaded

QTimeEdit* MakeTimePicker(const QString& name, QWidget* parent)
{
    auto* picker = new QTimeEdit(parent);
    picker->setObjectName(name);
    picker->setDisplayFormat(TimeOfDayFormat());
    return picker;
}

// Hour and minute from the picker when the user changed it, else the loaded ones; seconds are dropped.
void SetTime(DateTime& target, const QTime& shown, const QTime& picked, const DateTime& loaded)
{
    // Both shown and picked were read from the picker, so they differ only if the picker moved
    // after the load. Loaded 09:30 and left alone stays 09:30; moved to 10:15, it becomes 10:15
    // with zero seconds.
    target.hour = picked != shown ? static_cast<std::uint16_t>(picked.hour()) : loaded.hour;
    target.minute = picked != shown ? static_cast<std::uint16_t>(picked.minute()) : loaded.minute;
    target.second = 0;
    target.millisecond = 0;
}

// Seconds and milliseconds are left out because SetTime zeroes them: a meeting loaded with a start
// of 09:30:45 would otherwise count as changed without an edit.
bool SameMoment(const DateTime& a, const DateTime& b)
{
    return a.year == b.year && a.month == b.month && a.dayOfWeek == b.dayOfWeek && a.day == b.day &&
           a.hour == b.hour && a.minute == b.minute;
}
} // namespace

CMeetingSlip::CMeetingSlip(CVexdalDoc& doc, IUserInteraction& user, QWidget* parent)
    : CSlip(doc, parent), m_user(user), m_titleLabel(MakeSlipLabel("Title:", this)),
      m_title(new CPickListComboBox(this)), m_dateLabel(MakeSlipLabel("Date:", this)),
      m_date(MakeDatePicker(QStringLiteral("date"), this)),
      m_start(MakeTimePicker(QStringLiteral("startTime"), this)),
      m_end(MakeTimePicker(QStringLiteral("endTime"), this)), m_placeLabel(MakeSlipLabel("Where:", this)),
      m_place(new CPickListComboBox(this)), m_attendeesLabel(MakeSlipLabel("Attendees:", this)),
      m_modifyAttendees(new QPushButton(QStringLiteral("Modify Attendees"), this)),
      m_inviteAttendees(new QPushButton(QStringLiteral("Invite Attendees"), this)),
      m_attendees(new CAttendeeList(this))
{
    setObjectName(QStringLiteral("meetingSlip"));
    m_title->setObjectName(QStringLiteral("title"));
    m_place->setObjectName(QStringLiteral("place"));
    m_modifyAttendees->setObjectName(QStringLiteral("modifyAttendees"));
    m_inviteAttendees->setObjectName(QStringLiteral("inviteAttendees"));
    // Meeting requests need the calendar connection.
    const COutlookAutomation* automation = GetOutlookAutomation();
    // Decided once, when the slip is built; a connection that comes or goes later does not show or
    // hide the button.
    m_inviteAttendees->setVisible(automation && automation->IsAvailable());

    for (CPickListComboBox* field : {m_title, m_place})
    {
        field->installEventFilter(this);
        // The lambda captures field by value, since the loop variable is gone by the time the
        // signal fires.
        connect(field, &CPickListComboBox::aboutToShowPopup, this, [this, field] { RefillPickList(*field); });
    }
    connect(m_modifyAttendees, &QPushButton::clicked, this, &CMeetingSlip::ModifyAttendees);
    connect(m_inviteAttendees, &QPushButton::clicked, this, &CMeetingSlip::InviteAttendees);
}

void CMeetingSlip::OnUpdate(int hint, CMinutesItem*)
{
    if (hint == HINT_RELOAD)
        Load();
    else if (hint == HINT_COMMIT)
        WriteBack();
}

void CMeetingSlip::TakeFocus()
{
    m_title->setFocus(Qt::OtherFocusReason);
}

// ---- Load and write back ------------------------------------------------------------------------------

void CMeetingSlip::Load()
{
    const CMeeting* meeting = Document().GetMeeting();
    if (meeting == nullptr)
        return;
    Loaded loaded{meeting->GetTitle(), meeting->GetStart(), meeting->GetEnd(), meeting->GetLocation()};
    m_title->setEditText(QString::fromStdString(loaded.title));
    m_date->setDate(QDate(loaded.start.year, loaded.start.month, loaded.start.day));
    m_start->setTime(QTime(loaded.start.hour, loaded.start.minute));
    m_end->setTime(QTime(loaded.end.hour, loaded.end.minute));
    // Read back from the pickers rather than taken from the loaded values, because a picker
    // ignores an invalid date or time, such as month 0, and keeps what it had. These lines must
    // follow the setters above, or WriteBack would take the load itself for an edit by the user.
    m_shownDate = m_date->date();
    m_shownStart = m_start->time();
    m_shownEnd = m_end->time();
    m_place->setEditText(QString::fromStdString(loaded.location));

    m_attendees->clear();
    for (const Attendee& attendee : meeting->GetAttendees())
    {
        // An attendee without a name gets no row, and as WriteBack builds its list from the rows,
        // such an entry is not put back.
        if (!attendee.name.empty())
            AddAttendee(attendee.name, attendee.contactBy, attendee.present == 1);
    }
    // WriteBack reads the rows from top to bottom, so the sorted order is also the one the meeting
    // gets.
    m_attendees->sortItems(0, Qt::AscendingOrder);
    // Must be set before the focus moves: if the place field has the focus, losing it runs
    // WriteBack through the event filter, and that compares the new controls with m_loaded.
    m_loaded = std::move(loaded);
    m_title->setFocus(Qt::OtherFocusReason);
}

void CMeetingSlip::AddAttendee(const std::string& name, const std::string& contact, bool present)
{
    auto* row = new QTreeWidgetItem(m_attendees);
    row->setText(0, QString::fromStdString(name));
    row->setText(1, QString::fromStdString(contact));
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(0, present ? Qt::Checked : Qt::Unchecked);
    row->setData(0, PRESENT_ROLE, present);
}

void CMeetingSlip::WriteBack()
{
    CMeeting* meeting = Document().GetMeeting();
    if (meeting == nullptr || !m_loaded)
        return;
    // These values stay those of the last Load. A second write-back therefore compares with the
    // loaded meeting again, not with what the first one stored.
    const Loaded& loaded = *m_loaded;
    const std::string title = m_title->currentText().toStdString();
    DateTime start = meeting->GetStart();
    DateTime end = meeting->GetEnd();
    // The form has a single date, so start and end are both put on it. With the date picker
    // untouched that is the loaded start date, including its day of the week as loaded.
    const DateTime date = m_date->date() != m_shownDate ? DatePart(m_date->date()) : loaded.start;
    SetDatePart(start, date);
    SetDatePart(end, date);
    SetTime(start, m_shownStart, m_start->time(), loaded.start);
    SetTime(end, m_shownEnd, m_end->time(), loaded.end);
    const std::string location = m_place->currentText().toStdString();

    std::vector<Attendee> attendees;
    bool marksChanged = false;
    for (int i = 0; i < m_attendees->topLevelItemCount(); ++i)
    {
        const QTreeWidgetItem* row = m_attendees->topLevelItem(i);
        const bool present = row->checkState(0) == Qt::Checked;
        // Compares the tick with the mark kept in the row at load time: ticked and unticked again,
        // the row counts as unchanged.
        marksChanged = marksChanged || present != row->data(0, PRESENT_ROLE).toBool();
        attendees.push_back({row->text(0).toStdString(), row->text(1).toStdString(), present ? 1 : 0});
    }

    // A changed present mark counts as a change too: otherwise closing would drop it without asking.
    const bool changed = title != loaded.title || location != loaded.location ||
                         !SameMoment(start, loaded.start) || end.hour != loaded.end.hour ||
                         end.minute != loaded.end.minute || marksChanged;
    meeting->SetTitle(title);
    meeting->SetStart(start);
    meeting->SetEnd(end);
    meeting->SetLocation(location);
    meeting->SetAttendees(attendees);
    // The setters above run either way, but sorted attendees and dropped seconds alone do not
    // raise the flag, so merely looking at a meeting does not mark it modified.
    if (changed)
        Document().SetModifiedFlag();
}

// ---- Pick lists, attendees ----------------------------------------------------------------------------

void CMeetingSlip::RefillPickList(CPickListComboBox& field)
{
    // Both texts are taken before clear(), which empties the field. The first entry added then
    // becomes current and shows in the field, and index -1 empties it once more, so the typed text
    // can only be put back at the end.
    const QString title = m_title->currentText();
    const QString place = m_place->currentText();
    // A named local, because entries refers into it until the loop is done.
    const PickLists lists = Document().GetPickLists();
    const std::vector<std::string>& entries =
        &field == m_title ? lists.meetingTitles : lists.meetingLocations;
    field.clear();
    for (const std::string& entry : entries)
        field.addItem(QString::fromStdString(entry));
    // Opening the list never changes what was typed.
    field.setCurrentIndex(-1);
    m_title->setEditText(title);
    m_place->setEditText(place);
}

void CMeetingSlip::ModifyAttendees()
{
    // Stores the form first, so the chooser starts from the marks now in the list and the Load
    // below does not bring back older field values.
    WriteBack();
    CMeeting* meeting = Document().GetMeeting();
    if (meeting == nullptr)
        return;
    // A copy: a cancelled dialog leaves the meeting's own list as it was.
    std::vector<Attendee> attendees = meeting->GetAttendees();
    CChooseContactsDlg chooser(m_user, attendees, this);
    if (chooser.exec() != QDialog::Accepted)
        return;
    // The dialog may have outlived the meeting it was opened for (a file opened meanwhile).
    if (Document().GetMeeting() != meeting)
        return;
    meeting->SetAttendees(attendees);
    Load();
    // Load has just made the new attendees the state to compare with, so a later WriteBack would
    // find no difference; the flag has to be raised here.
    if (chooser.IsModified())
        Document().SetModifiedFlag();
}

void CMeetingSlip::InviteAttendees()
{
    if (m_user.ShowMessage("Email Meeting Request?", "Please Confirm", MessageIcon::Question,
                           IUserInteraction::Buttons::YesNo) != IUserInteraction::Answer::Yes)
        return;
    // The request is made from the meeting, not from the controls, so edits still in the form have
    // to be stored first.
    WriteBack();
    COutlookAutomation* automation = GetOutlookAutomation();
    const AutomationServices* services = GetAutomationServices();
    // With the connection, the services or the meeting missing, nothing is sent and no message
    // appears.
    if (automation && services && Document().GetMeeting())
        InviteWithAgenda(*automation, *Document().GetMeeting(), Document().GetPathName(), services->settings,
                         services->tempFolder, m_user);
}

// ---- Events, layout -----------------------------------------------------------------------------------

bool CMeetingSlip::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && (watched == m_title || watched == m_place))
    {
        // The field's own list opening keeps the edit going.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        {
            WriteBack();
            // Comes after the write-back, so that whoever is notified reads the new title.
            Document().NotifyItemChanged(Document().GetMeeting());
        }
    }
    return CSlip::eventFilter(watched, event);
}

void CMeetingSlip::resizeEvent(QResizeEvent* event)
{
    CSlip::resizeEvent(event);
    Layout();
}

// Places the controls from top to bottom by hand: each row starts below the height of the one
// before, and the attendee list takes what is left. Sizes follow the font, so they have to be
// worked out again at each resize.
void CMeetingSlip::Layout()
{
    const QFontMetrics metrics(font());
    const int textHeight = metrics.height();
    const int whereWidth = metrics.horizontalAdvance(QStringLiteral("Where:"));
    const int right = width() - 5;
    const int labelWidth = whereWidth + 4;
    const int inputLeft = whereWidth + 13;
    // With a width of 400 and "Where:" 40 wide, third is 350 / 3 = 116 and inputLeft 53. The date
    // starts at 53, the start time at 173 with a width of 112, and the end time at 289 with the
    // remaining 106 up to right, 395, which takes up the rounding.
    const int third = (width() - whereWidth - 10) / 3;

    const int r1 = RowHeight(textHeight + 4, *m_title);
    m_titleLabel->setGeometry(5, 5, labelWidth, r1);
    m_title->setGeometry(inputLeft, 5, right - inputLeft, r1);

    const int y2 = 5 + r1 + 7;
    const int r2 = RowHeight(textHeight + 8, *m_date);
    m_dateLabel->setGeometry(5, y2, labelWidth, r2);
    m_date->setGeometry(inputLeft, y2, third, r2);
    m_start->setGeometry(inputLeft + third + 4, y2, third - 4, r2);
    m_end->setGeometry(inputLeft + 2 * third + 4, y2, right - (inputLeft + 2 * third + 4), r2);

    const int y3 = y2 + r2 + 4;
    const int r3 = RowHeight(textHeight + 8, *m_place);
    m_placeLabel->setGeometry(5, y3, labelWidth, r3);
    m_place->setGeometry(inputLeft, y3, right - inputLeft, r3);
    m_place->lineEdit()->deselect();

    const int y4 = y3 + r3 + 4;
    const int r4 = RowHeight(textHeight + 6, *m_modifyAttendees);
    const int attendeesWidth = metrics.horizontalAdvance(QStringLiteral("Attendees:"));
    m_attendeesLabel->setGeometry(5, y4, attendeesWidth, r4);
    m_modifyAttendees->setGeometry(attendeesWidth + 13, y4,
                                   std::max(140, m_modifyAttendees->sizeHint().width()), r4);
    const int inviteWidth = metrics.horizontalAdvance(QStringLiteral("Invite Attendees:")) + 20;
    m_inviteAttendees->setGeometry(right - inviteWidth, y4, inviteWidth, r4);

    const int listTop = y4 + r4 + 2;
    // A slip lower than its rows gives a list height of 0, not a negative one: height 100 with
    // listTop 130 would be -35.
    m_attendees->setGeometry(5, listTop, std::max(0, right - 5), std::max(0, height() - listTop - 5));
}
} // namespace quorvane
