#pragma once

#include "model/IOutlineBuilder.h"
#include "ui/frame/CPaneView.h"

#include <QIcon>
#include <QPoint>

#include <array>
#include <utility>
#include <vector>

class CMainFrame;
namespace quorvane
{
class IUserInteraction;
} // namespace quorvane
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// The left pane: the meeting as an outline. Choosing a node makes its item the current one; the edit
// commands, Enter, Delete and dragging a node onto another rearrange items through the document. The
// outline never changes items itself, except for remembering which agenda items the user expanded.
class COverviewTree : public CPaneView, private quorvane::IOutlineBuilder
{
    Q_OBJECT

public:
    COverviewTree(CVexdalDoc& doc, CMainFrame& frame, quorvane::IUserInteraction& user, QWidget* parent);
    ~COverviewTree() override;

    void OnUpdate(int hint, CMinutesItem* item) override;
    std::optional<quorvane::CommandState> QueryCommand(quorvane::CommandId id) const override;
    bool ExecuteCommand(quorvane::CommandId id) override;
    void TakeFocus() override;

    QTreeWidget* Tree() const { return m_tree; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // IOutlineBuilder, for the document's FillOverview.
    void Clear() override;
    Node AddNode(Node parent, const std::string& label, int image, CMinutesItem* item) override;
    void SetExpanded(Node node, bool expanded) override;
    void CloseNodes(std::size_t keep);
    void FinishFill();

    static CMinutesItem* ItemOf(const QTreeWidgetItem* node);
    CMinutesItem* SelectedItem() const;
    // The first node of the item among the nodes whose ancestors are all expanded.
    QTreeWidgetItem* FindShown(const CMinutesItem* item) const;
    void Reload(CMinutesItem* item);
    void RefreshNode(QTreeWidgetItem* node);
    void OnCurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void OnExpansion(QTreeWidgetItem* node, bool expanded);
    void OpenSelected();

    bool OnViewportMouse(QEvent* event);
    void BeginDrag(QTreeWidgetItem* node, const QPoint& globalPos);
    void MoveDrag(const QPoint& pos, const QPoint& globalPos);
    void EndDrag(const QPoint& pos, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
    void MarkDropTarget(QTreeWidgetItem* node);

    CMainFrame& m_frame;
    quorvane::IUserInteraction& m_user;
    QTreeWidget* m_tree;
    std::array<QIcon, 5> m_pictures;
    bool m_busy = false;

    // The fill in progress: the nodes still being filled, outermost first, with how many children each
    // has been given; for an outline built from nothing its root and the expansions to apply once it is in
    // the tree.
    struct Placing
    {
        QTreeWidgetItem* node;
        int placed;
    };
    std::vector<Placing> m_placing;
    QTreeWidgetItem* m_detachedRoot = nullptr;
    std::vector<std::pair<QTreeWidgetItem*, bool>> m_expansions;

    // A press on a node selects it at the release, unless the pointer moved far enough to drag it.
    QTreeWidgetItem* m_pressedNode = nullptr;
    QPoint m_pressPos;
    bool m_dragging = false;
    CMinutesItem* m_draggedItem = nullptr;
    QTreeWidgetItem* m_dropTarget = nullptr;
    QLabel* m_dragImage = nullptr;
};
