#pragma once

#include <QAbstractItemModel>
#include <QBrush>
#include <QIcon>

#include <array>
#include <string>
#include <vector>

namespace quorvane
{
class CMinutesItem;

// The overview's outline as a model for the tree view: one row per node, each node a label, a picture and
// the item it stands for; an overdue action's node tells why in its tool tip. The nodes are kept in flat
// arrays in the order the outline was built (depth first, which is the order they are shown in), so a meeting
// of thousands of items costs no object per node, and the view asks only for the rows it shows.
class COutlineModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    // The deepest level the outline nests nodes to.
    static constexpr int MAX_SHOWN_DEPTH = 200;

    COutlineModel(const std::array<QIcon, 6>& pictures, QObject* parent);

    // Building: the nodes added between BeginFill and EndFill replace the outline. A parent is a node
    // number from AddNode, or -1 for a node at the top. Below MAX_SHOWN_DEPTH nodes are not nested further.
    void BeginFill();
    int AddNode(int parent, const std::string& label, int image, CMinutesItem* item);
    // True when the new outline has the same items in the same places as the old one: only the labels and
    // pictures that differ are changed and the view keeps its expansion and selection. Otherwise the
    // model is reset.
    bool EndFill();

    int NodeCount() const { return static_cast<int>(m_nodes.size()); }
    int NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOf(int node) const;
    CMinutesItem* ItemOf(int node) const;
    CMinutesItem* ItemOf(const QModelIndex& index) const { return ItemOf(NodeOf(index)); }
    int ParentOf(int node) const { return m_nodes[static_cast<std::size_t>(node)].parent; }
    int ImageOf(int node) const { return m_nodes[static_cast<std::size_t>(node)].image; }
    bool HasChildren(int node) const { return ChildCount(node) > 0; }
    // The first node standing for item, in the order they are shown; -1 for none.
    int Find(const CMinutesItem* item) const;
    void SetLabel(int node, const std::string& label, int image);
    void SetImage(int node, int image);
    // Draws node as the drop target of a drag (-1: none).
    void MarkDropTarget(int node, const QBrush& background, const QBrush& foreground);
    int DropTarget() const { return m_marked; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Node
    {
        int parent;
        int row;   // among its parent's children
        int depth; // 0 at the top
        int image;
        CMinutesItem* item;
        std::string label;
    };

    int ChildCount(int node) const;
    int Child(int node, int row) const;
    void IndexChildren();

    std::array<QIcon, 6> m_pictures;
    std::vector<Node> m_nodes;
    // Each node's children, one after the other: those of node n start at m_childStart[n]; the nodes at the
    // top come last, as the children of "node" m_nodes.size().
    std::vector<int> m_childStart;
    std::vector<int> m_children;
    std::vector<Node> m_building;
    std::vector<int> m_placed; // while building: how many children each node has so far
    int m_topCount = 0;
    int m_marked = -1;
    QBrush m_markBackground;
    QBrush m_markForeground;
};
} // namespace quorvane
