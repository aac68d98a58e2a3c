#pragma once

#include "ui/CPaneView.h"

#include <vector>

namespace quorvane
{
// The editing form of the current item in the right pane. A slip is made for one selection and destroyed
// at the next; it holds nothing of its item beyond its controls. Cut, Copy, Paste and Undo act on the
// control that has the keyboard focus.
class CSlip : public CPaneView
{
    Q_OBJECT

public:
    using CPaneView::CPaneView;

    std::optional<CommandState> QueryCommand(CommandId id) const override;
    bool ExecuteCommand(CommandId id) override;

protected:
    // The controls in the order Tab and Shift+Tab visit them. Qt's focus chain loses an order set while
    // the slip is being built and then placed in its pane, so the slip keeps its own.
    void SetTabOrder(std::vector<QWidget*> order) { m_tabOrder = std::move(order); }
    bool focusNextPrevChild(bool next) override;

private:
    std::vector<QWidget*> m_tabOrder;
};
} // namespace quorvane
