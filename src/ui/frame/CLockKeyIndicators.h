#pragma once

#include <QObject>

#include <array>

class QLabel;
class QStatusBar;

namespace quorvane
{
// The CAP, NUM and SCRL panes at the right of the status bar: dark while the lock is on, grey while off.
// The states come from the window system (LockKeyLights); where it cannot tell them, the panes are hidden
// rather than showing states that may be wrong.
class CLockKeyIndicators : public QObject
{
    Q_OBJECT

public:
    CLockKeyIndicators(QStatusBar& bar, QObject* parent);
    ~CLockKeyIndicators() override;

    void Refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QLabel*, 3> m_panes{};
};
} // namespace quorvane
