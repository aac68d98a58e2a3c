/*
 * Serves a tree of labelled, pictured items to a Qt view from a flat list, in which each node
 * stores its parent's number and its row among its siblings. A fill runs BeginFill, AddNode with
 * parents before their children, then EndFill, which either updates the shown nodes in place or
 * swaps in the new list under a model reset. IndexChildren then builds the tables that answer
 * child counts and lookups without searching. A QModelIndex carries the node number as its
 * internal id, and -1 stands for the top level or for no node.
 */
#include "ui/frame/COutlineModel.h"

#include "model/CMeeting.h"
#include "ui/controls/ProgramStyle.h"

#include <utility>

namespace quorvane
{
COutlineModel::COutlineModel(const std::array<QIcon, 6>& pictures, QObject* parent)
    : QAbstractItemModel(parent), m_pictures(pictures)
{
    // Even with no nodes the start table needs its two zeros, since ChildCount(-1) reads both.
    IndexChildren();
}

// Only the list being built is emptied; views keep reading the shown nodes until EndFill.
void COutlineModel::BeginFill()
{
    m_building.clear();
    m_building.reserve(m_nodes.size());
    m_placed.clear();
    m_topCount = 0;
}

// Takes the number an earlier call returned as parent, or a negative one for the top level, and
// returns the new node's number.
int COutlineModel::AddNode(int parent, const std::string& label, int image, CMinutesItem* item)
{
    // The tree view lays out expanded branches with one nested call per level, so a nesting deeper than
    // the stack allows would crash it. Nodes below the deepest level shown follow the deepest node, in
    // outline order, as further children of its parent.
    if (parent >= 0 && m_building[static_cast<std::size_t>(parent)].depth >= MAX_SHOWN_DEPTH)
        parent = m_building[static_cast<std::size_t>(parent)].parent;
    const int depth = parent < 0 ? 0 : m_building[static_cast<std::size_t>(parent)].depth + 1;
    // This reference may point into m_placed, so it has to be used before the push_back on
    // m_placed below, which can move the storage.
    int& placed = parent < 0 ? m_topCount : m_placed[static_cast<std::size_t>(parent)];
    m_building.push_back({parent, placed++, depth, image, item, label});
    m_placed.push_back(0);
    return static_cast<int>(m_building.size()) - 1;
}

// Returns true when every node has the same parent and item as before. Rows need no comparison, as
// they follow from the order of the parents. The indexes views hold then stay valid, and only
// changed labels or pictures are announced.
bool COutlineModel::EndFill()
{
    bool same = m_building.size() == m_nodes.size();
    for (std::size_t i = 0; same && i < m_nodes.size(); ++i)
        same = m_building[i].parent == m_nodes[i].parent && m_building[i].item == m_nodes[i].item;
    if (same)
    {
        for (std::size_t i = 0; i < m_nodes.size(); ++i)
        {
            Node& built = m_building[i];
            if (built.label != m_nodes[i].label || built.image != m_nodes[i].image)
                SetLabel(static_cast<int>(i), built.label, built.image);
        }
    }
    else
    {
        beginResetModel();
        m_nodes = std::move(m_building);
        // The marked number could belong to a different item in the new list.
        m_marked = -1;
        IndexChildren();
        endResetModel();
    }
    m_building.clear();
    m_placed.clear();
    return same;
}

void COutlineModel::IndexChildren()
{
    // Counting sort of the nodes by parent keeps each node's children in their order.
    const std::size_t count = m_nodes.size();
    // One slot per node, one for the top level at position count, and one closing entry so that
    // every slot's end can be read. With parents -1, 0, 0, -1 the sums become 0, 2, 2, 2, 2, 4 and
    // m_children becomes 1, 2, 0, 3: node 0 owns the first two entries, the top level the last
    // two.
    m_childStart.assign(count + 2, 0);
    for (const Node& node : m_nodes)
        ++m_childStart[(node.parent < 0 ? count : static_cast<std::size_t>(node.parent)) + 1];
    for (std::size_t i = 1; i < m_childStart.size(); ++i)
        m_childStart[i] += m_childStart[i - 1];
    m_children.assign(count, 0);
    for (std::size_t i = 0; i < count; ++i)
    {
        const Node& node = m_nodes[i];
        const std::size_t parent = node.parent < 0 ? count : static_cast<std::size_t>(node.parent);
        m_children[static_cast<std::size_t>(m_childStart[parent] + node.row)] = static_cast<int>(i);
    }
}

int COutlineModel::ChildCount(int node) const
{
    const std::size_t slot = node < 0 ? m_nodes.size() : static_cast<std::size_t>(node);
    return m_childStart[slot + 1] - m_childStart[slot];
}

// The row is not checked here; index() compares it with ChildCount first.
int COutlineModel::Child(int node, int row) const
{
    const std::size_t slot = node < 0 ? m_nodes.size() : static_cast<std::size_t>(node);
    return m_children[static_cast<std::size_t>(m_childStart[slot] + row)];
}

// Gives -1 for an invalid index, one of another model, or a number beyond the current list.
int COutlineModel::NodeOf(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != this || index.internalId() >= m_nodes.size())
        return -1;
    return static_cast<int>(index.internalId());
}

QModelIndex COutlineModel::IndexOf(int node) const
{
    if (node < 0 || node >= NodeCount())
        return {};
    return createIndex(m_nodes[static_cast<std::size_t>(node)].row, 0, static_cast<quintptr>(node));
}

CMinutesItem* COutlineModel::ItemOf(int node) const
{
    return node < 0 || node >= NodeCount() ? nullptr : m_nodes[static_cast<std::size_t>(node)].item;
}

// Searches from the front, so the first node holding the item wins; -1 when none does.
int COutlineModel::Find(const CMinutesItem* item) const
{
    for (std::size_t i = 0; i < m_nodes.size(); ++i)
    {
        if (m_nodes[i].item == item)
            return static_cast<int>(i);
    }
    return -1;
}

void COutlineModel::SetLabel(int node, const std::string& label, int image)
{
    if (node < 0 || node >= NodeCount())
        return;
    Node& shown = m_nodes[static_cast<std::size_t>(node)];
    shown.label = label;
    shown.image = image;
    const QModelIndex at = IndexOf(node);
    emit dataChanged(at, at, {Qt::DisplayRole, Qt::DecorationRole, Qt::ToolTipRole});
}

void COutlineModel::SetImage(int node, int image)
{
    if (node < 0 || node >= NodeCount() || m_nodes[static_cast<std::size_t>(node)].image == image)
        return;
    m_nodes[static_cast<std::size_t>(node)].image = image;
    const QModelIndex at = IndexOf(node);
    emit dataChanged(at, at, {Qt::DecorationRole, Qt::ToolTipRole});
}

// Both the old and the new node are repainted; passing -1 just removes the mark.
void COutlineModel::MarkDropTarget(int node, const QBrush& background, const QBrush& foreground)
{
    const int old = std::exchange(m_marked, node);
    m_markBackground = background;
    m_markForeground = foreground;
    for (const int changed : {old, node})
    {
        if (changed >= 0 && changed < NodeCount())
        {
            const QModelIndex at = IndexOf(changed);
            emit dataChanged(at, at, {Qt::BackgroundRole, Qt::ForegroundRole});
        }
    }
}

QModelIndex COutlineModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0 || (parent.isValid() && parent.column() != 0))
        return {};
    const int up = parent.isValid() ? NodeOf(parent) : -1;
    // Without this check a parent that NodeOf rejects would pass for the top level, as both give
    // -1.
    if (parent.isValid() && up < 0)
        return {};
    if (row >= ChildCount(up))
        return {};
    return createIndex(row, 0, static_cast<quintptr>(Child(up, row)));
}

QModelIndex COutlineModel::parent(const QModelIndex& child) const
{
    const int node = NodeOf(child);
    // A top-level node has parent -1, for which IndexOf returns the invalid index Qt expects.
    return node < 0 ? QModelIndex() : IndexOf(m_nodes[static_cast<std::size_t>(node)].parent);
}

int COutlineModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return ChildCount(-1);
    const int node = NodeOf(parent);
    return node < 0 || parent.column() != 0 ? 0 : ChildCount(node);
}

int COutlineModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant COutlineModel::data(const QModelIndex& index, int role) const
{
    const int node = NodeOf(index);
    if (node < 0)
        return {};
    const Node& shown = m_nodes[static_cast<std::size_t>(node)];
    switch (role)
    {
    case Qt::DisplayRole:
        return QString::fromStdString(shown.label);
    case Qt::DecorationRole:
        if (shown.image >= 0 && static_cast<std::size_t>(shown.image) < m_pictures.size())
            return m_pictures[static_cast<std::size_t>(shown.image)];
        return {};
    case Qt::ToolTipRole:
        // The reason is worked out from the item on request, so the item must still exist then.
        // IsActionItem has to come before the cast.
        if (shown.image == CMeeting::OVERDUE_PICTURE && shown.item != nullptr && shown.item->IsActionItem())
            return OverdueReason(static_cast<const CActionItem*>(shown.item)->GetDue());
        return {};
    case Qt::BackgroundRole:
        return node == m_marked ? QVariant(m_markBackground) : QVariant();
    case Qt::ForegroundRole:
        return node == m_marked ? QVariant(m_markForeground) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags COutlineModel::flags(const QModelIndex& index) const
{
    const int node = NodeOf(index);
    if (node < 0)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Lets a view skip looking for children; this holds until a reset, the only way the structure
    // changes.
    if (!HasChildren(node))
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}
} // namespace quorvane
