#pragma once

#include <QList>
#include <QObject>

class QSplitter;

namespace quorvane
{
// Moving the divider between the panes from the keyboard (the Split command): the arrow keys or the
// pointer move it, Enter or a click keeps the new place, Esc puts it back.
class CSplitterKeyboardMove : public QObject
{
    Q_OBJECT

public:
    CSplitterKeyboardMove(QSplitter& splitter, QObject* parent);
    ~CSplitterKeyboardMove() override;

    void Start();
    bool IsMoving() const { return m_moving; }

signals:
    // The divider was moved and kept at its new place.
    void moved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MoveTo(int x);
    void Finish(bool keep);

    QSplitter& m_splitter;
    QList<int> m_sizesBefore;
    bool m_moving = false;
    bool m_trackedBefore = false;
};
} // namespace quorvane
