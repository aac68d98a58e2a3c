#pragma once

#include "model/IOutlineBuilder.h"
#include "ui/CPaneView.h"

#include <QPersistentModelIndex>
#include <QPoint>

#include <utility>
#include <vector>

class QLabel;
class QModelIndex;
class QTreeView;

namespace quorvane
{
class CMainFrame;
class COutlineModel;
class IUserInteraction;

// The left pane: the meeting as an outline. Choosing a node makes its item the current one; the edit
// commands, Enter, Delete and dragging a node onto another rearrange items through the document. The
// outline never changes items itself, except for remembering which agenda items the user expanded.
class COverviewTree : public CPaneView, private IOutlineBuilder
{
    Q_OBJECT

public:
    COverviewTree(CVexdalDoc& doc, CMainFrame& frame, IUserInteraction& user, QWidget* parent);
    ~COverviewTree() override;

    void OnUpdate(int hint, CMinutesItem* item) override;
    std::optional<CommandState> QueryCommand(CommandId id) const override;
    bool ExecuteCommand(CommandId id) override;
    void TakeFocus() override;

    QTreeView* Tree() const { return m_tree; }
    // How wide the pane must be to show the labels on the screen whole.
    int LabelsWidth() const;
    COutlineModel* Outline() const { return m_model; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // IOutlineBuilder, for the document's FillOverview.
    void Clear() override;
    Node AddNode(Node parent, const std::string& label, int image, CMinutesItem* item) override;
    void SetExpanded(Node node, bool expanded) override;
    // Puts the outline filled into the model; false when it is a new one to the view.
    bool FinishFill();

    CMinutesItem* ItemOf(const QModelIndex& index) const;
    CMinutesItem* SelectedItem() const;
    // The node of the item if all its ancestors are expanded.
    QModelIndex FindShown(const CMinutesItem* item) const;
    void Reload(CMinutesItem* item);
    void RefreshNode(const QModelIndex& index);
    // A new day: the actions that fell due yesterday are marked overdue, collapsed branches included.
    void RefreshOverdue();
    // Widens the label column to the labels on the screen; afresh also narrows it to them.
    void FitColumn(bool afresh);
    void ScheduleFit();
    void OnCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    void OnExpansion(const QModelIndex& index, bool expanded);
    void OpenSelected();

    bool OnViewportMouse(QEvent* event);
    void BeginDrag(const QModelIndex& index, const QPoint& globalPos);
    void MoveDrag(const QPoint& pos, const QPoint& globalPos);
    void EndDrag(const QPoint& pos, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
    void MarkDropTarget(const QModelIndex& index);

    CMainFrame& m_frame;
    IUserInteraction& m_user;
    QTreeView* m_tree;
    COutlineModel* m_model;
    bool m_busy = false;
    bool m_fitPending = false;

    // The expansions the fill asks for, applied once the nodes are in the model.
    std::vector<std::pair<int, bool>> m_expansions;

    // A press on a node selects it at the release, unless the pointer moved far enough to drag it.
    QPersistentModelIndex m_pressedNode;
    QPoint m_pressPos;
    bool m_dragging = false;
    CMinutesItem* m_draggedItem = nullptr;
    QLabel* m_dragImage = nullptr;
};
} // namespace quorvane
