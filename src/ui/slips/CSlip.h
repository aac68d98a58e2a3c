#pragma once

#include "ui/frame/CPaneView.h"

// The editing form of the current item in the right pane. A slip is made for one selection and destroyed
// at the next; it holds nothing of its item beyond its controls. Cut, Copy, Paste and Undo act on the
// control that has the keyboard focus.
class CSlip : public CPaneView
{
    Q_OBJECT

public:
    using CPaneView::CPaneView;

    std::optional<quorvane::CommandState> QueryCommand(quorvane::CommandId id) const override;
    bool ExecuteCommand(quorvane::CommandId id) override;
};
