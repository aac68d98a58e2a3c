/*
 * Keeps a tree view in step with the document's outline and turns clicks, keys, commands and drags
 * on it into calls on the document. A reload has the document fill the model through Clear,
 * AddNode and SetExpanded; the expansions are then applied and a node is made current. The reload
 * and the handlers of the view's signals share m_busy, so that changes made by the code do not
 * come back as the user's choices. A press on a node is remembered in m_pressedNode and ends
 * either in a selection at the release or in a drag that hands the document a DropItem. Width
 * fitting waits for the event loop, except in a reload, which needs it at once.
 */
#include "ui/frame/COverviewTree.h"

#include "document/CVexdalDoc.h"
#include "document/IUserInteraction.h"
#include "model/CMeeting.h"
#include "model/Clock.h"
#include "ui/ThemeIcon.h"
#include "ui/controls/CCutTextToolTip.h"
#include "ui/controls/CDayWatch.h"
#include "ui/frame/CMainFrame.h"
#include "ui/frame/COutlineModel.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <utility>

namespace quorvane
{
namespace
{
// In the status line from BeginDrag until EndDrag clears it. It is read with fromLatin1, so it
// must stay within that character set.
constexpr const char* DRAG_PROMPT = "To nest the dropped Agenda Item, hold down the SHIFT key";

// The outline's handles are node numbers, one up so that none is null.
int NodeNumber(IOutlineBuilder::Node node)
{
    // A null parent comes out as 0 - 1 = -1, which the model takes as the top. The first node,
    // number 0, travels as 1 and comes back as 0. The handles are numbers and must not be
    // dereferenced.
    return static_cast<int>(reinterpret_cast<std::intptr_t>(node)) - 1;
}

IOutlineBuilder::Node Handle(int node)
{
    // Widened before the 1 is added, so the sum is made at pointer size.
    return reinterpret_cast<IOutlineBuilder::Node>(static_cast<std::intptr_t>(node) + 1);
}
} // namespace

COverviewTree::COverviewTree(CVexdalDoc& doc, CMainFrame& frame, IUserInteraction& user, QWidget* parent)
    : CPaneView(doc, parent), m_frame(frame), m_user(user), m_tree(new QTreeView(this)),
      m_model(new COutlineModel({ThemeIcon("text-x-generic"), ThemeIcon("quorvane-agenda"),
                                 ThemeIcon("quorvane-subitem"), ThemeIcon("quorvane-action"),
                                 ThemeIcon("quorvane-done"), ThemeIcon("quorvane-overdue")},
                                this))
{
    setObjectName(QStringLiteral("overview"));
    m_tree->setObjectName(QStringLiteral("outline"));
    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setExpandsOnDoubleClick(false);
    m_tree->setIconSize(QSize(16, 16));
    // Lets the view measure one row and take the rest to be as high, so rows must not differ in
    // height.
    m_tree->setUniformRowHeights(true);
    // Long titles scroll sideways rather than being cut short. Measuring every label of a large outline
    // would cost more than the rest of opening it, so the column fits the labels on the screen and grows
    // as others come into view.
    m_tree->header()->setSectionResizeMode(QHeaderView::Fixed);
    // With 0, sizeHintForColumn looks only at the rows in view, which is what FitColumn counts on.
    m_tree->header()->setResizeContentsPrecision(0);
    // A stretched column would take the view's width instead of the one FitColumn sets, and
    // LabelsWidth would then report that.
    m_tree->header()->setStretchLastSection(false);
    // Keys and focus changes arrive at the tree, mouse and resize events at its viewport, so both
    // are watched.
    m_tree->installEventFilter(this);
    m_tree->viewport()->installEventFilter(this);
    CCutTextToolTip::Install(*m_tree);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_tree);

    // setModel gave the tree a new selection model, so this must come after it. Setting a model
    // again would leave the connection on the old one.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &COverviewTree::OnCurrentChanged);
    connect(m_tree->verticalScrollBar(), &QScrollBar::valueChanged, this, &COverviewTree::ScheduleFit);
    connect(m_tree, &QTreeView::expanded, this,
            [this](const QModelIndex& index) { OnExpansion(index, true); });
    connect(m_tree, &QTreeView::collapsed, this,
            [this](const QModelIndex& index) { OnExpansion(index, false); });
    connect(new CDayWatch(this), &CDayWatch::dayChanged, this, &COverviewTree::RefreshOverdue);
}

COverviewTree::~COverviewTree()
{
    // The override cursor belongs to the whole application: a pane destroyed in the middle of a
    // drag would otherwise leave the pointer blank everywhere.
    if (m_dragging)
        QApplication::restoreOverrideCursor();
    // The label has no parent to delete it. Before the first drag the pointer is null, which
    // delete accepts.
    delete m_dragImage;
}

// ---- Outline -----------------------------------------------------------------------------------------

void COverviewTree::Clear()
{
    // The nodes on show stay until EndFill, which compares them with the new ones. Expansions hold
    // node numbers of one fill, so those left from another are dropped.
    m_model->BeginFill();
    m_expansions.clear();
}

IOutlineBuilder::Node COverviewTree::AddNode(Node parent, const std::string& label, int image,
                                             CMinutesItem* item)
{
    return Handle(m_model->AddNode(NodeNumber(parent), label, image, item));
}

void COverviewTree::SetExpanded(Node node, bool expanded)
{
    m_expansions.emplace_back(NodeNumber(node), expanded);
}

bool COverviewTree::FinishFill()
{
    // Only a changed outline is new to the view; an unchanged one keeps the view's nodes and state, and
    // only expansions that differ are applied.
    const bool same = m_model->EndFill();
    for (const auto& [node, expanded] : m_expansions)
    {
        // A leaf has nothing to open, so it costs no index and no call to the view.
        if (!m_model->HasChildren(node))
            continue;
        const QModelIndex index = m_model->IndexOf(node);
        if (!same)
        {
            // A reset leaves the tree with every branch collapsed, so only those to open need a
            // call.
            if (expanded)
                m_tree->expand(index);
        }
        else if (m_tree->isExpanded(index) != expanded)
            m_tree->setExpanded(index, expanded);
    }
    m_expansions.clear();
    return same;
}

CMinutesItem* COverviewTree::ItemOf(const QModelIndex& index) const
{
    return m_model->ItemOf(index);
}

CMinutesItem* COverviewTree::SelectedItem() const
{
    // The current index serves as the selection, since Reload and the mouse release set both in
    // one call. Callers check for null.
    return ItemOf(m_tree->currentIndex());
}

QModelIndex COverviewTree::FindShown(const CMinutesItem* item) const
{
    const int node = m_model->Find(item);
    if (node < 0)
        return {};
    // Climbs from the parent to the top, where ParentOf gives -1; one collapsed ancestor is enough
    // to hide the node. For node 7 under 3 under 0 it checks 3, then 0. A node at the top has
    // nothing to check.
    for (int up = m_model->ParentOf(node); up >= 0; up = m_model->ParentOf(up))
    {
        if (!m_tree->isExpanded(m_model->IndexOf(up)))
            return {};
    }
    return m_model->IndexOf(node);
}

void COverviewTree::OnUpdate(int hint, CMinutesItem* item)
{
    // A reload accepts a null item and then looks for the meeting's node, while a changed item
    // must be given. Other hints have no effect here.
    if (hint == HINT_RELOAD)
        Reload(item);
    else if (hint == HINT_ITEM_CHANGED && item != nullptr)
        RefreshNode(FindShown(item));
}

void COverviewTree::Reload(CMinutesItem* item)
{
    // A reload asked for during another one, or while OnCurrentChanged is selecting an item, is
    // dropped and not put off.
    if (m_busy)
        return;
    // Expanding branches and setting the current index below set off the view's signals. Without
    // this flag OnCurrentChanged would select items in the document and OnExpansion would write
    // the states back to the items.
    m_busy = true;
    m_tree->setUpdatesEnabled(false);
    Document().FillOverview(*this);
    // A new outline is laid out now, so that its labels can be measured.
    if (!FinishFill())
        m_tree->doItemsLayout();
    // Searched only now, because FindShown needs the new nodes with their expansions already
    // applied.
    const QModelIndex target =
        FindShown(item != nullptr ? item : static_cast<CMinutesItem*>(Document().GetMeeting()));
    // None when the target is inside a collapsed branch.
    m_tree->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    FitColumn(true);
    m_tree->setUpdatesEnabled(true);
    m_busy = false;
}

void COverviewTree::RefreshNode(const QModelIndex& index)
{
    const int node = m_model->NodeOf(index);
    const CMinutesItem* item = m_model->ItemOf(node);
    // FindShown can hand over an empty index, so there may be no item to show.
    if (item == nullptr)
        return;
    // An action's picture depends on the present time and is worked out again; other items keep
    // the one they have. The cast relies on IsActionItem being true only for a CActionItem.
    const int image = item->IsActionItem()
                          ? CMeeting::ActionPicture(*static_cast<const CActionItem*>(item), Clock::Now())
                          : m_model->ImageOf(node);
    m_model->SetLabel(node, item->GetTitle(), image);
    ScheduleFit();
}

void COverviewTree::RefreshOverdue()
{
    // Read once, so that all actions are judged against the same moment. Only pictures of one
    // fixed size change, so no fit has to follow.
    const DateTime today = Clock::Now();
    for (int node = 0; node < m_model->NodeCount(); ++node)
    {
        const CMinutesItem* item = m_model->ItemOf(node);
        if (item != nullptr && item->IsActionItem())
            m_model->SetImage(node, CMeeting::ActionPicture(*static_cast<const CActionItem*>(item), today));
    }
}

void COverviewTree::ScheduleFit()
{
    // Once for a burst of changes (expanding a whole branch, scrolling), and after the view has taken
    // its new place.
    if (std::exchange(m_fitPending, true))
        return;
    // Having this pane as its context, the call is dropped if the pane is destroyed first.
    QTimer::singleShot(0, this,
                       [this]
                       {
                           // Cleared before the fit, so that a change the fit itself brings about
                           // can ask for another.
                           m_fitPending = false;
                           FitColumn(false);
                       });
}

void COverviewTree::FitColumn(bool afresh)
{
    // QTreeView makes its sizeHintForColumn protected; through the base class the same virtual
    // function can be called.
    const int wanted = static_cast<const QAbstractItemView*>(m_tree)->sizeHintForColumn(0);
    // With the column at 180 and the labels in view needing 150, scrolling leaves it at 180 and a
    // reload sets it to 150.
    if (afresh || wanted > m_tree->columnWidth(0))
        m_tree->setColumnWidth(0, wanted);
}

int COverviewTree::LabelsWidth() const
{
    // For a column of 200, a frame of 1 and margins of 2 on each side this gives 200 + 2 + 4 =
    // 206, or 221 with a scroll bar of 15. The bar counts only while it is visible, which it
    // cannot be while the pane is hidden.
    const QMargins margins = layout()->contentsMargins();
    const QScrollBar* bar = m_tree->verticalScrollBar();
    return m_tree->columnWidth(0) + 2 * m_tree->frameWidth() + margins.left() + margins.right() +
           (bar->isVisible() ? bar->width() : 0);
}

void COverviewTree::OnCurrentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (m_busy)
        return;
    // When the view is left with no current node, the document is not told.
    if (current.isValid())
    {
        // Reload turns back while this is set, so the nodes and both indexes stay valid during the
        // call. Updates for a changed item still get through.
        m_busy = true;
        Document().SelectItem(ItemOf(current), true);
        m_busy = false;
    }
    // The old slip wrote its fields back while it was replaced: the previous node shows them now.
    if (previous.isValid())
        RefreshNode(previous);
}

void COverviewTree::OnExpansion(const QModelIndex& index, bool expanded)
{
    if (m_busy)
        return;
    if (CMinutesItem* item = ItemOf(index))
        item->SetExpanded(expanded);
    ScheduleFit();
}

void COverviewTree::OpenSelected()
{
    // Goes straight to the document: the item is already current, so the view would send no
    // currentChanged for it.
    if (CMinutesItem* item = SelectedItem())
        Document().SelectItem(item, true);
}

// ---- Commands ----------------------------------------------------------------------------------------

std::optional<CommandState> COverviewTree::QueryCommand(CommandId id) const
{
    const CMinutesItem* item = SelectedItem();
    switch (id)
    {
    case CommandId::EditCopy:
    case CommandId::EditCut:
        // The meeting itself can be neither copied nor cut.
        return CommandState{item != nullptr && !item->IsMeeting()};
    case CommandId::EditPaste:
        return CommandState{item != nullptr && Document().HasHeldItem()};
    case CommandId::Promote:
        // Promote goes out as ITEM_MOVE_UP and needs a sibling before the item; Demote needs one
        // after it. The first of three siblings can be demoted but not promoted.
        return CommandState{item != nullptr && item->GetPrevSibling() != nullptr};
    case CommandId::Demote:
        return CommandState{item != nullptr && item->GetNextSibling() != nullptr};
    default:
        // Empty means the command is not this pane's, and ExecuteCommand then returns false. A
        // command that is the pane's but cannot run now has a state that is not enabled.
        return std::nullopt;
    }
}

bool COverviewTree::ExecuteCommand(CommandId id)
{
    const std::optional<CommandState> state = QueryCommand(id);
    if (!state)
        return false;
    CMinutesItem* item = SelectedItem();
    // A disabled command counts as handled, with nothing done. The state is worked out afresh
    // above, so a command sent while disabled has no effect.
    if (!state->enabled || item == nullptr)
        return true;
    switch (id)
    {
    case CommandId::EditCopy:
        Document().EditItem(ITEM_COPY, item, false, false);
        break;
    case CommandId::EditCut:
        Document().EditItem(ITEM_CUT, item, true, false);
        break;
    case CommandId::EditPaste:
        Document().EditItem(ITEM_PASTE, item, false, true);
        break;
    case CommandId::Promote:
        Document().EditItem(ITEM_MOVE_UP, item, false, false);
        break;
    case CommandId::Demote:
        Document().EditItem(ITEM_MOVE_DOWN, item, false, false);
        break;
    default:
        break;
    }
    return true;
}

void COverviewTree::TakeFocus()
{
    // When the tree gains the focus, eventFilter sees the FocusIn and activates the pane.
    m_tree->setFocus(Qt::OtherFocusReason);
}

// ---- Keys, focus and the mouse ------------------------------------------------------------------------

bool COverviewTree::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree->viewport())
    {
        // A taller viewport brings more labels into view. The event still goes on to the tree, as
        // OnViewportMouse returns false for it.
        if (event->type() == QEvent::Resize)
            ScheduleFit();
        return OnViewportMouse(event);
    }
    if (watched != m_tree)
        return false;
    switch (event->type())
    {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (!enter && key != Qt::Key_Delete)
            return false;
        // Repeats sent while a key is held are marked as such and skipped, so holding Delete down
        // cuts one item and not one per repeat.
        if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
        {
            if (enter)
                OpenSelected();
            else if (CMinutesItem* item = SelectedItem())
                Document().EditItem(ITEM_CUT, item, true, false);
        }
        // The presses are swallowed too, so the tree does not act on these keys itself.
        return true;
    }
    case QEvent::FocusIn:
        m_frame.ActivatePane(false);
        return false;
    case QEvent::FocusOut:
    {
        // A menu or another window taking the keyboard for a moment leaves the outline the active pane.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::MenuBarFocusReason)
            m_frame.ActivatePane(true);
        return false;
    }
    default:
        return false;
    }
}

bool COverviewTree::OnViewportMouse(QEvent* event)
{
    switch (event->type())
    {
    case QEvent::MouseButtonPress:
    {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // indexAt also finds the node when the pointer is in its indentation, but visualRect
        // starts right of that. If the rectangle starts at 40, a press at 25 is on the expand
        // button's side and is left to the tree.
        const QModelIndex node = m_tree->indexAt(mouse->position().toPoint());
        // Presses on the expand buttons, off the nodes or with other buttons go to the tree as usual.
        if (mouse->button() != Qt::LeftButton || !node.isValid() ||
            mouse->position().x() < m_tree->visualRect(node).left())
            return false;
        // A persistent index turns invalid when the model is reset, so a reload between press and
        // release leaves nothing to select.
        m_pressedNode = node;
        m_pressPos = mouse->position().toPoint();
        m_tree->setFocus(Qt::MouseFocusReason);
        return true;
    }
    case QEvent::MouseMove:
    {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouse->position().toPoint();
        // With a start distance of 10, a move of 6 across and 4 down begins the drag and one of 5
        // and 4 does not. The left button must still be down, in case its release never arrived
        // here.
        if (m_dragging)
            MoveDrag(pos, mouse->globalPosition().toPoint());
        else if (m_pressedNode.isValid() && (mouse->buttons() & Qt::LeftButton) &&
                 (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
            BeginDrag(m_pressedNode, mouse->globalPosition().toPoint());
        // BeginDrag has set this already if the present move started the drag, so that move is
        // kept from the tree as well.
        return m_dragging;
    }
    case QEvent::MouseButtonRelease:
    {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Letting go of another button does not end a drag.
        if (mouse->button() != Qt::LeftButton)
            return m_dragging;
        if (m_dragging)
        {
            // At a release, buttons() no longer includes the left button, only those still held.
            EndDrag(mouse->position().toPoint(), mouse->modifiers(), mouse->buttons());
            return true;
        }
        const QModelIndex pressed = m_pressedNode;
        m_pressedNode = QPersistentModelIndex();
        // The press was left to the tree, so its release must go there too.
        if (!pressed.isValid())
            return false;
        if (pressed != m_tree->indexAt(mouse->position().toPoint()))
            return true;
        // Clicking the node already selected chooses nothing new.
        m_tree->selectionModel()->setCurrentIndex(pressed, QItemSelectionModel::ClearAndSelect);
        return true;
    }
    case QEvent::MouseButtonDblClick:
    {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !m_tree->indexAt(mouse->position().toPoint()).isValid())
            return false;
        // Qt sends the first click's press and release before the double click, so a node clicked
        // on its label is current by now.
        OpenSelected();
        return true;
    }
    default:
        return false;
    }
}

void COverviewTree::BeginDrag(const QModelIndex& node, const QPoint& globalPos)
{
    // The press is used up, so no later move can start a second drag from it. The parameter is a
    // copy converted from m_pressedNode and outlives this.
    m_pressedNode = QPersistentModelIndex();
    m_draggedItem = ItemOf(node);
    // Made at the first drag and kept for later ones. Without a parent it is a window of its own
    // and can leave the pane.
    if (m_dragImage == nullptr)
    {
        m_dragImage = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        m_dragImage->setObjectName(QStringLiteral("dragImage"));
        // The label lies under the pointer and would otherwise catch the mouse events the viewport
        // needs.
        m_dragImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The node's picture and label, drawn over the node and then following the pointer.
    const QFontMetrics metrics(m_tree->font());
    const QSize iconSize = m_tree->iconSize();
    const QString label = node.data().toString();
    // With an icon of 16, a label 80 wide and text 20 high, the image is 16 + 4 + 80 = 100 by 20,
    // and the icon is drawn (20 - 16) / 2 = 2 from the top.
    QPixmap image(iconSize.width() + 4 + metrics.horizontalAdvance(label),
                  std::max(iconSize.height(), metrics.height()));
    image.fill(m_tree->palette().color(QPalette::Base));
    {
        // The block ends the painter before the label takes the pixmap.
        QPainter painter(&image);
        node.data(Qt::DecorationRole)
            .value<QIcon>()
            .paint(&painter, QRect(QPoint(0, (image.height() - iconSize.height()) / 2), iconSize));
        painter.setFont(m_tree->font());
        painter.setPen(m_tree->palette().color(QPalette::Text));
        painter.drawText(QRect(iconSize.width() + 4, 0, image.width(), image.height()), Qt::AlignVCenter,
                         label);
    }
    m_dragImage->setPixmap(image);
    m_dragImage->adjustSize();
    // Puts the middle of the icon at the pointer, as MoveDrag does, and does so before the label
    // is first shown.
    m_dragImage->move(globalPos - QPoint(iconSize.width() / 2, image.height() / 2));
    m_dragImage->show();

    QApplication::setOverrideCursor(Qt::BlankCursor);
    m_frame.ShowStatusMessage(QString::fromLatin1(DRAG_PROMPT));
    m_dragging = true;
    MarkDropTarget(node);
}

void COverviewTree::MoveDrag(const QPoint& pos, const QPoint& globalPos)
{
    const QSize iconSize = m_tree->iconSize();
    m_dragImage->move(globalPos - QPoint(iconSize.width() / 2, m_dragImage->height() / 2));
    const QModelIndex under = m_tree->indexAt(pos);
    // Off the nodes, the mark returns to the dragged item if it is in an open branch. Letting go
    // there changes nothing.
    MarkDropTarget(under.isValid() ? under : FindShown(m_draggedItem));
}

void COverviewTree::MarkDropTarget(const QModelIndex& index)
{
    const int node = m_model->NodeOf(index);
    // Many moves fall on the same node, and the model is touched only when the node changes.
    if (node != m_model->DropTarget())
        m_model->MarkDropTarget(node, m_tree->palette().brush(QPalette::Highlight),
                                m_tree->palette().brush(QPalette::HighlightedText));
}

void COverviewTree::EndDrag(const QPoint& pos, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    // The drag is wound up before any check, so each return below leaves the mark, cursor, status
    // line and flags cleared.
    MarkDropTarget(QModelIndex());
    m_dragImage->hide();
    QApplication::restoreOverrideCursor();
    m_frame.ShowStatusMessage({});
    m_dragging = false;
    CMinutesItem* dragged = std::exchange(m_draggedItem, nullptr);

    CMinutesItem* target = ItemOf(m_tree->indexAt(pos));
    if (target == nullptr || target == dragged || dragged == nullptr)
        return;
    // Climbs from the target to the root; meeting the dragged item on the way means it would land
    // beneath itself. Dropping A on its grandchild C visits C, B and A, and stops there with the
    // message.
    for (const CMinutesItem* up = target; up != nullptr; up = up->GetParent())
    {
        if (up == dragged)
        {
            m_user.ShowMessage("Cannot move a parent onto its child.", "Notice", MessageIcon::Warning,
                               IUserInteraction::Buttons::Ok);
            return;
        }
    }
    // Shift or Ctrl, or another button held as the left one comes up, puts the item inside the target.
    const bool nest = (modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) != 0 ||
                      (buttons & (Qt::RightButton | Qt::MiddleButton)) != 0;
    // Holds back painting for the whole drop. A Reload in the course of it switches updates on the
    // tree alone, and the tree stays still while the pane around it is disabled.
    setUpdatesEnabled(false);
    Document().DropItem(dragged, target, nest);
    setUpdatesEnabled(true);
}
} // namespace quorvane
