#include "ui/frame/COverviewTree.h"

#include "document/CVexdalDoc.h"
#include "document/IUserInteraction.h"
#include "model/CMeeting.h"
#include "ui/ThemeIcon.h"
#include "ui/frame/CMainFrame.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeWidget>

#include <algorithm>
#include <utility>

namespace
{
constexpr int ITEM_ROLE = Qt::UserRole;         // the node's item
constexpr int IMAGE_ROLE = Qt::UserRole + 1;    // the number of the picture it shows
constexpr int EXPANDED_ROLE = Qt::UserRole + 2; // whether it is expanded
constexpr const char* DRAG_PROMPT = "To nest the dropped Agenda Item, hold down the SHIFT key";

QTreeWidgetItem* NodeOf(quorvane::IOutlineBuilder::Node node)
{
    return static_cast<QTreeWidgetItem*>(node);
}
} // namespace

COverviewTree::COverviewTree(CVexdalDoc& doc, CMainFrame& frame, quorvane::IUserInteraction& user,
                             QWidget* parent)
    : CPaneView(doc, parent), m_frame(frame), m_user(user),
      m_tree(new QTreeWidget(this)), m_pictures{quorvane::ThemeIcon("text-x-generic"),
                                                quorvane::ThemeIcon("quorvane-agenda"),
                                                quorvane::ThemeIcon("quorvane-subitem"),
                                                quorvane::ThemeIcon("quorvane-action"),
                                                quorvane::ThemeIcon("quorvane-done")}
{
    setObjectName(QStringLiteral("overview"));
    m_tree->setObjectName(QStringLiteral("outline"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setRootIsDecorated(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setExpandsOnDoubleClick(false);
    m_tree->setIconSize(QSize(16, 16));
    m_tree->setUniformRowHeights(true);
    // Long titles scroll sideways rather than being cut short.
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tree->header()->setStretchLastSection(false);
    m_tree->installEventFilter(this);
    m_tree->viewport()->installEventFilter(this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_tree);

    connect(m_tree, &QTreeWidget::currentItemChanged, this, &COverviewTree::OnCurrentChanged);
    connect(m_tree, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* node) { OnExpansion(node, true); });
    connect(m_tree, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* node) { OnExpansion(node, false); });
}

COverviewTree::~COverviewTree()
{
    if (m_dragging)
        QApplication::restoreOverrideCursor();
    delete m_dragImage;
}

// ---- Outline -----------------------------------------------------------------------------------------

void COverviewTree::Clear()
{
    // Nodes may go in this pass; nothing may point at them afterwards.
    m_pressedNode = nullptr;
    m_dropTarget = nullptr;
    m_placing.clear();
    m_detachedRoot = nullptr;
    m_expansions.clear();
}

quorvane::IOutlineBuilder::Node COverviewTree::AddNode(Node parent, const std::string& label, int image,
                                                       CMinutesItem* item)
{
    // The node already in this place is kept and brought up to date, so an edit changes a few nodes
    // instead of rebuilding thousands; an outline made from nothing is built outside the tree and put in
    // at once.
    QTreeWidgetItem* node = nullptr;
    if (parent == nullptr)
    {
        CloseNodes(0);
        node = m_tree->topLevelItemCount() > 0 ? m_tree->topLevelItem(0)
                                               : (m_detachedRoot = new QTreeWidgetItem());
    }
    else
    {
        // The outline comes depth first, so the parent is normally one of the nodes still being filled.
        QTreeWidgetItem* up = NodeOf(parent);
        const auto open = std::find_if(m_placing.rbegin(), m_placing.rend(),
                                       [up](const Placing& placing) { return placing.node == up; });
        int index = up->childCount(); // a node finished earlier: after what it has
        if (open != m_placing.rend())
        {
            CloseNodes(static_cast<std::size_t>(m_placing.rend() - open));
            index = m_placing.back().placed++;
        }
        node = index < up->childCount() ? up->child(index) : new QTreeWidgetItem(up);
    }
    m_placing.push_back({node, 0});

    if (!QAnyStringView::equal(node->text(0),
                               QUtf8StringView(label.data(), static_cast<qsizetype>(label.size()))))
        node->setText(0, QString::fromStdString(label));
    const QVariant shownImage = node->data(0, IMAGE_ROLE);
    if (!shownImage.isValid() || shownImage.toInt() != image)
    {
        node->setData(0, IMAGE_ROLE, image);
        node->setIcon(0, image >= 0 && static_cast<std::size_t>(image) < m_pictures.size()
                             ? m_pictures[static_cast<std::size_t>(image)]
                             : QIcon());
    }
    if (ItemOf(node) != item)
        node->setData(0, ITEM_ROLE, QVariant::fromValue(reinterpret_cast<quintptr>(item)));
    return node;
}

void COverviewTree::SetExpanded(Node node, bool expanded)
{
    QTreeWidgetItem* shown = NodeOf(node);
    if (shown->treeWidget() == nullptr)
        m_expansions.emplace_back(shown, expanded); // a node still being built outside the tree
    else if (shown->data(0, EXPANDED_ROLE).toBool() != expanded)
        shown->setExpanded(expanded);
}

void COverviewTree::CloseNodes(std::size_t keep)
{
    // A node is complete once the fill has moved past it: children its item no longer has go.
    while (m_placing.size() > keep)
    {
        const Placing done = m_placing.back();
        m_placing.pop_back();
        if (done.placed == 0 && done.node->childCount() > 0)
            qDeleteAll(done.node->takeChildren());
        while (done.node->childCount() > done.placed)
            delete done.node->takeChild(done.node->childCount() - 1);
    }
}

void COverviewTree::FinishFill()
{
    CloseNodes(0);
    if (m_detachedRoot != nullptr)
    {
        m_tree->addTopLevelItem(std::exchange(m_detachedRoot, nullptr));
        for (const auto& [node, expanded] : m_expansions)
            node->setExpanded(expanded);
    }
    m_expansions.clear();
}

CMinutesItem* COverviewTree::ItemOf(const QTreeWidgetItem* node)
{
    return node == nullptr ? nullptr
                           : reinterpret_cast<CMinutesItem*>(node->data(0, ITEM_ROLE).value<quintptr>());
}

CMinutesItem* COverviewTree::SelectedItem() const
{
    return ItemOf(m_tree->currentItem());
}

QTreeWidgetItem* COverviewTree::FindShown(const CMinutesItem* item) const
{
    for (QTreeWidgetItemIterator it(m_tree, QTreeWidgetItemIterator::NotHidden); *it != nullptr; ++it)
    {
        QTreeWidgetItem* node = *it;
        bool shown = true;
        for (const QTreeWidgetItem* up = node->parent(); up != nullptr && shown; up = up->parent())
            shown = up->isExpanded();
        if (shown && ItemOf(node) == item)
            return node;
    }
    return nullptr;
}

void COverviewTree::OnUpdate(int hint, CMinutesItem* item)
{
    if (hint == HINT_RELOAD)
        Reload(item);
    else if (hint == HINT_ITEM_CHANGED && item != nullptr)
        RefreshNode(FindShown(item));
}

void COverviewTree::Reload(CMinutesItem* item)
{
    if (m_busy)
        return;
    m_busy = true;
    m_tree->setUpdatesEnabled(false);
    Document().FillOverview(*this);
    FinishFill();
    QTreeWidgetItem* target =
        FindShown(item != nullptr ? item : static_cast<CMinutesItem*>(Document().GetMeeting()));
    m_tree->setCurrentItem(target); // none when the target is inside a collapsed branch
    m_tree->setUpdatesEnabled(true);
    m_busy = false;
}

void COverviewTree::RefreshNode(QTreeWidgetItem* node)
{
    const CMinutesItem* item = ItemOf(node);
    if (item == nullptr)
        return;
    node->setText(0, QString::fromStdString(item->GetTitle()));
    if (item->IsActionItem())
        node->setIcon(0, m_pictures[static_cast<const CActionItem*>(item)->IsCompleted() ? 4u : 3u]);
}

void COverviewTree::OnCurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    if (m_busy)
        return;
    if (current != nullptr)
    {
        m_busy = true;
        Document().SelectItem(ItemOf(current), true);
        m_busy = false;
    }
    // The old slip wrote its fields back while it was replaced: the previous node shows them now.
    if (previous != nullptr)
        RefreshNode(previous);
}

void COverviewTree::OnExpansion(QTreeWidgetItem* node, bool expanded)
{
    // Kept on the node, where the fill reads it without asking the view.
    node->setData(0, EXPANDED_ROLE, expanded);
    CMinutesItem* item = ItemOf(node);
    if (!m_busy && item != nullptr)
        item->SetExpanded(expanded);
}

void COverviewTree::OpenSelected()
{
    if (CMinutesItem* item = SelectedItem())
        Document().SelectItem(item, true);
}

// ---- Commands ----------------------------------------------------------------------------------------

std::optional<quorvane::CommandState> COverviewTree::QueryCommand(quorvane::CommandId id) const
{
    const CMinutesItem* item = SelectedItem();
    switch (id)
    {
    case quorvane::CommandId::EditCopy:
    case quorvane::CommandId::EditCut:
        return quorvane::CommandState{item != nullptr && !item->IsMeeting()};
    case quorvane::CommandId::EditPaste:
        return quorvane::CommandState{item != nullptr && Document().HasHeldItem()};
    case quorvane::CommandId::Promote:
        return quorvane::CommandState{item != nullptr && item->GetPrevSibling() != nullptr};
    case quorvane::CommandId::Demote:
        return quorvane::CommandState{item != nullptr && item->GetNextSibling() != nullptr};
    default:
        return std::nullopt;
    }
}

bool COverviewTree::ExecuteCommand(quorvane::CommandId id)
{
    const std::optional<quorvane::CommandState> state = QueryCommand(id);
    if (!state)
        return false;
    CMinutesItem* item = SelectedItem();
    if (!state->enabled || item == nullptr)
        return true;
    switch (id)
    {
    case quorvane::CommandId::EditCopy:
        Document().EditItem(quorvane::ITEM_COPY, item, false, false);
        break;
    case quorvane::CommandId::EditCut:
        Document().EditItem(quorvane::ITEM_CUT, item, true, false);
        break;
    case quorvane::CommandId::EditPaste:
        Document().EditItem(quorvane::ITEM_PASTE, item, false, true);
        break;
    case quorvane::CommandId::Promote:
        Document().EditItem(quorvane::ITEM_MOVE_UP, item, false, false);
        break;
    case quorvane::CommandId::Demote:
        Document().EditItem(quorvane::ITEM_MOVE_DOWN, item, false, false);
        break;
    default:
        break;
    }
    return true;
}

void COverviewTree::TakeFocus()
{
    m_tree->setFocus(Qt::OtherFocusReason);
}

// ---- Keys, focus and the mouse ------------------------------------------------------------------------

bool COverviewTree::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree->viewport())
        return OnViewportMouse(event);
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
        if (event->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
        {
            if (enter)
                OpenSelected();
            else if (CMinutesItem* item = SelectedItem())
                Document().EditItem(quorvane::ITEM_CUT, item, true, false);
        }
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
        QTreeWidgetItem* node = m_tree->itemAt(mouse->position().toPoint());
        // Presses on the expand buttons, off the nodes or with other buttons go to the tree as usual.
        if (mouse->button() != Qt::LeftButton || node == nullptr ||
            mouse->position().x() < m_tree->visualItemRect(node).left())
            return false;
        m_pressedNode = node;
        m_pressPos = mouse->position().toPoint();
        m_tree->setFocus(Qt::MouseFocusReason);
        return true;
    }
    case QEvent::MouseMove:
    {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouse->position().toPoint();
        if (m_dragging)
            MoveDrag(pos, mouse->globalPosition().toPoint());
        else if (m_pressedNode != nullptr && (mouse->buttons() & Qt::LeftButton) &&
                 (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
            BeginDrag(m_pressedNode, mouse->globalPosition().toPoint());
        return m_dragging;
    }
    case QEvent::MouseButtonRelease:
    {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return m_dragging;
        if (m_dragging)
        {
            EndDrag(mouse->position().toPoint(), mouse->modifiers(), mouse->buttons());
            return true;
        }
        QTreeWidgetItem* pressed = m_pressedNode;
        m_pressedNode = nullptr;
        if (pressed == nullptr)
            return false;
        if (pressed != m_tree->itemAt(mouse->position().toPoint()))
            return true;
        // Clicking the node already selected chooses nothing new.
        m_tree->setCurrentItem(pressed);
        return true;
    }
    case QEvent::MouseButtonDblClick:
    {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || m_tree->itemAt(mouse->position().toPoint()) == nullptr)
            return false;
        OpenSelected();
        return true;
    }
    default:
        return false;
    }
}

void COverviewTree::BeginDrag(QTreeWidgetItem* node, const QPoint& globalPos)
{
    m_pressedNode = nullptr;
    m_draggedItem = ItemOf(node);
    if (m_dragImage == nullptr)
    {
        m_dragImage = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        m_dragImage->setObjectName(QStringLiteral("dragImage"));
        m_dragImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // The node's picture and label, drawn over the node and then following the pointer.
    const QFontMetrics metrics(m_tree->font());
    const QSize iconSize = m_tree->iconSize();
    const QString label = node->text(0);
    QPixmap image(iconSize.width() + 4 + metrics.horizontalAdvance(label),
                  std::max(iconSize.height(), metrics.height()));
    image.fill(m_tree->palette().color(QPalette::Base));
    {
        QPainter painter(&image);
        node->icon(0).paint(&painter, QRect(QPoint(0, (image.height() - iconSize.height()) / 2), iconSize));
        painter.setFont(m_tree->font());
        painter.setPen(m_tree->palette().color(QPalette::Text));
        painter.drawText(QRect(iconSize.width() + 4, 0, image.width(), image.height()), Qt::AlignVCenter,
                         label);
    }
    m_dragImage->setPixmap(image);
    m_dragImage->adjustSize();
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
    QTreeWidgetItem* under = m_tree->itemAt(pos);
    MarkDropTarget(under != nullptr ? under : FindShown(m_draggedItem));
}

void COverviewTree::MarkDropTarget(QTreeWidgetItem* node)
{
    if (node == m_dropTarget)
        return;
    if (m_dropTarget != nullptr)
    {
        m_dropTarget->setBackground(0, QBrush());
        m_dropTarget->setForeground(0, QBrush());
    }
    m_dropTarget = node;
    if (m_dropTarget != nullptr)
    {
        m_dropTarget->setBackground(0, m_tree->palette().brush(QPalette::Highlight));
        m_dropTarget->setForeground(0, m_tree->palette().brush(QPalette::HighlightedText));
    }
}

void COverviewTree::EndDrag(const QPoint& pos, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    MarkDropTarget(nullptr);
    m_dragImage->hide();
    QApplication::restoreOverrideCursor();
    m_frame.ShowStatusMessage({});
    m_dragging = false;
    CMinutesItem* dragged = std::exchange(m_draggedItem, nullptr);

    CMinutesItem* target = ItemOf(m_tree->itemAt(pos));
    if (target == nullptr || target == dragged || dragged == nullptr)
        return;
    for (const CMinutesItem* up = target; up != nullptr; up = up->GetParent())
    {
        if (up == dragged)
        {
            m_user.ShowMessage("Cannot move a parent onto its child.", "Notice",
                               quorvane::MessageIcon::Warning, quorvane::IUserInteraction::Buttons::Ok);
            return;
        }
    }
    // Shift or Ctrl, or another button held as the left one comes up, puts the item inside the target.
    const bool nest = (modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) != 0 ||
                      (buttons & (Qt::RightButton | Qt::MiddleButton)) != 0;
    setUpdatesEnabled(false);
    Document().EditItem(quorvane::ITEM_CUT, dragged, false, false);
    Document().EditItem(quorvane::ITEM_PASTE, target, false, nest);
    setUpdatesEnabled(true);
}
