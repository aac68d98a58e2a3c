#include "ui/slips/CDiscussionSlip.h"

#include "document/CVexdalDoc.h"
#include "document/IUserInteraction.h"
#include "ui/controls/CPickListComboBox.h"
#include "ui/discussion/CDiscussionDoc.h"
#include "ui/discussion/CMyRichEditView.h"

#include <QFocusEvent>

#include <algorithm>
#include <functional>
#include <string_view>

namespace quorvane
{
CDiscussionSlip::CDiscussionSlip(CVexdalDoc& doc, IUserInteraction& user,
                                 std::vector<std::string> PickLists::*titles, QWidget* parent)
    : CSlip(doc, parent), m_user(user), m_titles(titles), m_discussion(new CDiscussionDoc(doc, this)),
      m_editor(new CMyRichEditView(*m_discussion, this)), m_titleField(new CPickListComboBox(this))
{
    m_editor->setObjectName(QStringLiteral("discussion"));
    m_titleField->setObjectName(QStringLiteral("title"));
    m_titleField->installEventFilter(this);
    connect(m_titleField, &CPickListComboBox::aboutToShowPopup, this, &CDiscussionSlip::RefillTitles);
    connect(m_editor, &CMyRichEditView::commandStatesChanged, this, &CPaneView::commandStatesChanged);
    connect(m_editor, &CMyRichEditView::failed, this,
            [this](const Failure& failure) { m_user.ShowFailure(failure); });
}

CDiscussionSlip::~CDiscussionSlip()
{
    // The editor goes before the document it shows.
    delete m_editor;
}

void CDiscussionSlip::OnUpdate(int hint, CMinutesItem*)
{
    if (hint == HINT_COMMIT)
    {
        WriteBack();
        return;
    }
    if (hint != HINT_RELOAD)
        return;
    // Saving reloads the item being edited: the user goes on typing in the discussion where they were,
    // rather than into the title field.
    const bool typing = m_editor->hasFocus() && CurrentItem() != nullptr && CurrentItem() == m_shownItem;
    const int position = m_editor->textCursor().position();
    const QTextDocument* shown = m_editor->document();
    Load();
    m_shownItem = CurrentItem();
    if (!typing)
        return;
    // Text kept as it was keeps its cursor and selection as well.
    if (m_editor->document() != shown)
    {
        QTextCursor cursor = m_editor->textCursor();
        cursor.setPosition(std::min(position, m_editor->document()->characterCount() - 1));
        m_editor->setTextCursor(cursor);
    }
    m_editor->setFocus(Qt::OtherFocusReason);
}

void CDiscussionSlip::TakeFocus()
{
    m_titleField->setFocus(Qt::OtherFocusReason);
}

std::optional<CommandState> CDiscussionSlip::QueryCommand(CommandId id) const
{
    if (!m_editor->IsActiveView())
        return CSlip::QueryCommand(id);
    if (std::optional<CommandState> state = m_editor->QueryCommand(id))
        return state;
    return m_discussion->QueryCommand(id);
}

bool CDiscussionSlip::ExecuteCommand(CommandId id)
{
    if (!m_editor->IsActiveView())
        return CSlip::ExecuteCommand(id);
    return m_editor->ExecuteCommand(id) || m_discussion->ExecuteCommand(id);
}

void CDiscussionSlip::LoadDiscussion(const std::string& bytes)
{
    // The item shown again just as it was written back (a save reloads the slip): the editor stays as it
    // is, with its undo history, cursor and scroll position.
    if (m_stored && m_stored->item == CurrentItem() && m_stored->edits == m_discussion->Edits() &&
        m_stored->size == bytes.size() && m_stored->hash == std::hash<std::string_view>()(bytes))
    {
        // What it shows now is what the item holds: undoing past this point is an edit again.
        m_discussion->Content().setModified(false);
        return;
    }
    m_stored.reset();
    const Result loaded = m_discussion->LoadDiscussion(bytes);
    m_editor->setReadOnly(m_discussion->IsReadOnly());
    m_editor->moveCursor(QTextCursor::Start);
    if (!loaded)
        m_user.ShowFailure(loaded.GetFailure());
}

std::optional<std::string> CDiscussionSlip::StoreDiscussion(const std::string& stored, bool& changed)
{
    std::optional<std::string> bytes = m_discussion->StoreDiscussion();
    if (bytes && *bytes == stored)
        bytes.reset();
    changed = changed || bytes.has_value();
    const std::string_view now = bytes ? *bytes : stored;
    m_stored = Stored{CurrentItem(), m_discussion->Edits(), now.size(), std::hash<std::string_view>()(now)};
    return bytes;
}

void CDiscussionSlip::CommitItem()
{
    CMinutesItem* item = CurrentItem();
    if (item == nullptr)
        return;
    WriteBack();
    Document().NotifyItemChanged(item);
}

void CDiscussionSlip::RefillTitles()
{
    // Opening the list never changes what was typed.
    const QString typed = m_titleField->currentText();
    m_titleField->clear();
    for (const std::string& entry : Document().GetPickLists().*m_titles)
        m_titleField->addItem(QString::fromStdString(entry));
    m_titleField->setCurrentIndex(-1);
    m_titleField->setEditText(typed);
}

bool CDiscussionSlip::eventFilter(QObject* watched, QEvent* event)
{
    // The field's own list opening keeps the edit going.
    if (watched == m_titleField && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        CommitItem();
    return CSlip::eventFilter(watched, event);
}
} // namespace quorvane
