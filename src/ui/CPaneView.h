#pragma once

#include "document/ICommandTarget.h"
#include "document/IMinutesView.h"

#include <QWidget>

namespace quorvane
{
class CVexdalDoc;

// A view in one of the main window's two panes: it receives every hint of the document for its whole life
// and, while it is the active pane, is the first stop of every command.
class CPaneView : public QWidget, public IMinutesView, public ICommandTarget
{
    Q_OBJECT

public:
    CPaneView(CVexdalDoc& doc, QWidget* parent);
    ~CPaneView() override;

    // The pane became the active one: the keyboard focus goes to its first control.
    virtual void TakeFocus() = 0;

signals:
    // What the view's commands show (enabled, checked) may have changed.
    void commandStatesChanged();

protected:
    CVexdalDoc& Document() const { return m_doc; }

private:
    CVexdalDoc& m_doc;
};
} // namespace quorvane
