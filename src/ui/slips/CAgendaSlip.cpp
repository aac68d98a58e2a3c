/*
 * Edits the meeting's current agenda item through a form. Load copies the item into the controls
 * and keeps in m_loaded both the stored values and, for the planned minutes and the description,
 * what the controls made of them. WriteBack writes the controls into the item if it is still the
 * one loaded, and marks the document changed when something differs from the snapshot. The shown
 * values let a stored value that the controls cannot reproduce survive an untouched form. A change
 * of the planned minutes commits at once.
 */
#include "ui/slips/CAgendaSlip.h"

#include "document/CVexdalDoc.h"
#include "model/CMeeting.h"
#include "ui/controls/CPickListComboBox.h"
#include "ui/controls/CPlainTextField.h"
#include "ui/controls/CTextLimit.h"
#include "ui/discussion/CMyRichEditView.h"
#include "ui/slips/SlipControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

namespace quorvane
{
namespace
{
// Upper end of the spin box, which clamps what it is given: a stored 1500 shows as 999.
constexpr int MAX_PLANNED_MINUTES = 999;
} // namespace

CAgendaSlip::CAgendaSlip(CVexdalDoc& doc, IUserInteraction& user, QWidget* parent)
    : CDiscussionSlip(doc, user, &PickLists::agendaTitles, parent),
      m_titleLabel(MakeSlipLabel("Title:", this)), m_speakerLabel(MakeSlipLabel("Speaker:", this)),
      m_speaker(new QComboBox(this)), m_plannedLabel(MakeSlipLabel("Planned:", this)),
      m_planned(new QSpinBox(this)), m_descriptionLabel(MakeSlipLabel("Agenda Description:", this)),
      m_pageBreak(new QCheckBox(QStringLiteral("Page Break Before"), this)),
      m_description(new CPlainTextField(this)), m_discussionLabel(MakeSlipLabel("Agenda Discussion:", this))
{
    setObjectName(QStringLiteral("agendaSlip"));
    m_speaker->setObjectName(QStringLiteral("speaker"));
    m_speaker->setEditable(true);
    // The speaker may be anyone, typed freely; pressing Enter does not add the name to the list of
    // attendees.
    m_speaker->setInsertPolicy(QComboBox::NoInsert);
    // Keeps a long attendee name from widening the form.
    m_speaker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_planned->setObjectName(QStringLiteral("planned"));
    m_planned->setRange(0, MAX_PLANNED_MINUTES);
    m_planned->setSuffix(QStringLiteral(" min"));
    m_planned->setToolTip(
        QStringLiteral("Minutes planned for this item; View > Agenda Timer shows the time spent"));
    // The agenda timer follows a new plan at once.
    connect(m_planned, &QSpinBox::valueChanged, this, &CAgendaSlip::CommitItem);
    m_pageBreak->setObjectName(QStringLiteral("pageBreakBefore"));
    m_description->setObjectName(QStringLiteral("description"));
    // Tab moves on to the discussion instead of putting a tab character into the description.
    m_description->setTabChangesFocus(true);
    CTextLimit::Apply(*m_speaker);
    CTextLimit::Apply(*m_description);
    // The fields in the order of the form, the discussion last.
    setTabOrder(&Title(), m_speaker);
    setTabOrder(m_speaker, m_planned);
    setTabOrder(m_planned, m_pageBreak);
    setTabOrder(m_pageBreak, m_description);
    setTabOrder(m_description, &Editor());
}

CMinutesItem* CAgendaSlip::CurrentItem() const
{
    return CurrentAgenda();
}

CAgendaItem* CAgendaSlip::CurrentAgenda() const
{
    const CMeeting* meeting = Document().GetMeeting();
    return meeting == nullptr ? nullptr : meeting->GetCurrentAgenda();
}

void CAgendaSlip::Load()
{
    CAgendaItem* item = CurrentAgenda();
    if (item == nullptr)
        return;
    QStringList names;
    for (const Attendee& attendee : Document().GetMeeting()->GetAttendees())
        names.append(QString::fromStdString(attendee.name));
    names.sort(Qt::CaseInsensitive);
    m_speaker->clear();
    m_speaker->addItems(names);
    Title().setEditText(QString::fromStdString(item->GetTitle()));
    // Set after the list is filled, because Qt makes the first name added to an empty box the
    // current one, which would otherwise stand as the speaker.
    m_speaker->setEditText(QString::fromStdString(item->GetSpeaker()));
    m_description->setPlainText(
        QString::fromStdString(item->GetDescription()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    m_pageBreak->setChecked(item->HasPageBreakBefore());
    {
        // Loading is no edit of the plan.
        const QSignalBlocker quiet(m_planned);
        m_planned->setValue(item->GetReserved());
    }
    LoadDiscussion(item->GetDiscussion());
    // Taken last, since the shown values are read back from the filled controls. For 1500 planned
    // minutes it holds planned 1500 and shownPlanned 999.
    m_loaded = Loaded{item,
                      item->GetTitle(),
                      item->GetSpeaker(),
                      item->GetDescription(),
                      item->HasPageBreakBefore(),
                      item->GetReserved(),
                      m_planned->value(),
                      m_description->toPlainText()};
    Title().setFocus(Qt::OtherFocusReason);
}

void CAgendaSlip::WriteBack()
{
    // The controls belong to the item they were loaded from. If another one is current by now,
    // writing would put these fields into the wrong item.
    CAgendaItem* item = CurrentAgenda();
    if (item == nullptr || !m_loaded || m_loaded->item != item)
        return;
    const Loaded& loaded = *m_loaded;
    bool changed = false;
    // Passes the text through and notes on the way whether it differs from the loaded one, so a
    // field is written and compared in one step. Once changed is true, a later equal field does
    // not reset it.
    const auto set = [&changed](const std::string& text, const std::string& was)
    {
        changed = changed || text != was;
        return text;
    };
    item->SetTitle(set(Title().currentText().toStdString(), loaded.title));
    item->SetSpeaker(set(m_speaker->currentText().toStdString(), loaded.speaker));
    // Lines end in CR LF, as the export expects them; a description as it was shown stays as it was.
    const QString description = m_description->toPlainText();
    // A description stored as "a\nb" shows as the same text and, left alone, goes back unaltered;
    // converting it would store "a\r\nb" and count as a change nobody made. The replacement works
    // on a copy because it alters the string in place.
    item->SetDescription(
        set(description == loaded.shownDescription
                ? loaded.description
                : QString(description).replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toStdString(),
            loaded.description));
    // No value means there is nothing new to store, and the item keeps its discussion.
    if (std::optional<std::string> discussion = StoreDiscussion(item->GetDiscussion(), changed))
        item->SetDiscussion(std::move(*discussion));
    item->SetPageBreakBefore(m_pageBreak->isChecked());
    // A number out of the box's range, from another program's file, stays as it was unless the user changed
    // it.
    const std::int32_t planned =
        m_planned->value() != loaded.shownPlanned ? m_planned->value() : loaded.planned;
    // With 1500 loaded and 999 shown, a box still at 999 writes 1500 back, while 30 typed by the
    // user writes 30.
    item->SetReserved(planned);
    // The page break and the minutes are compared here because the helper above handles texts
    // only.
    if (changed || m_pageBreak->isChecked() != loaded.pageBreakBefore || planned != loaded.planned)
        Document().SetModifiedFlag();
}

void CAgendaSlip::resizeEvent(QResizeEvent* event)
{
    CDiscussionSlip::resizeEvent(event);
    Layout();
}

void CAgendaSlip::Layout()
{
    const QFontMetrics metrics(font());
    const int t = metrics.height();
    const int right = width() - 5;
    const int d = metrics.height();
    // One width serves the title and speaker labels, so their fields start at the same left edge.
    const int labelWidth = metrics.horizontalAdvance(QStringLiteral("Duration:")) + 4;
    const int inputLeft = labelWidth + 9;

    const int rt = RowHeight(d + 4, Title());
    m_titleLabel->setGeometry(5, 5, labelWidth, rt);
    Title().setGeometry(inputLeft, 5, right - inputLeft, rt);

    // The speaker, and at the end of the row the minutes planned.
    const int ys = 5 + rt + 4;
    const int rs = RowHeight(t + 8, *m_speaker);
    const int plannedWidth = m_planned->sizeHint().width();
    const int plannedLabelWidth = metrics.horizontalAdvance(m_plannedLabel->text()) + 4;
    const int plannedLeft = right - plannedWidth;
    // Worked out from the right: with right at 400, a box 80 wide and a label 60 wide, the box
    // starts at 320 and the speaker ends at 320 - 60 - 8 = 252. In a narrow slip max stops it at
    // inputLeft, so the speaker's width does not go negative.
    const int speakerRight = std::max(inputLeft, plannedLeft - plannedLabelWidth - 8);
    m_speakerLabel->setGeometry(5, ys, labelWidth, rs);
    m_speaker->setGeometry(inputLeft, ys, speakerRight - inputLeft, rs);
    // Clears any selection in the speaker's text at each layout, so the name does not stand
    // highlighted after a resize.
    m_speaker->lineEdit()->deselect();
    m_plannedLabel->setGeometry(speakerRight + 8, ys, plannedLabelWidth, rs);
    m_planned->setGeometry(plannedLeft, ys, plannedWidth, rs);

    const int yd = ys + rs + 4;
    const int rd = RowHeight(t + 4, *m_pageBreak);
    m_descriptionLabel->setGeometry(5, yd, metrics.horizontalAdvance(m_descriptionLabel->text()) + 12, rd);
    const int pageBreakWidth = m_pageBreak->sizeHint().width();
    m_pageBreak->setGeometry(right - pageBreakWidth, yd, pageBreakWidth, rd);
    // At least three lines of text, or more if the field's own minimum asks for it: a line height
    // of 16 gives 48, and a minimum of 60 wins over that.
    const int descriptionHeight = std::max(3 * t, m_description->minimumSizeHint().height());
    m_description->setGeometry(5, yd + rd, right - 5, descriptionHeight);

    const int yl = yd + rd + descriptionHeight + 6;
    const int rl = t + 2;
    m_discussionLabel->setGeometry(5, yl, metrics.horizontalAdvance(m_discussionLabel->text()) + 12, rl);
    // The discussion gets the rest of the height, down to zero when the rows above use it up.
    const int editorTop = yl + rl;
    Editor().setGeometry(5, editorTop, right - 5, std::max(0, height() - editorTop - 5));
}
} // namespace quorvane
