#pragma once

#include <QObject>

#include <functional>

class QAction;
class QKeyEvent;
class QWidget;

namespace quorvane
{
// Keeps the keys of a greyed command from doing anything in the window. Qt hands a key whose shortcut is
// disabled on to the focused widget as an ordinary key press, and a text field types Alt+P as "p". A key
// the focused widget claims for itself (Ctrl+C in a text field) is left to it.
class CGreyedKeyFilter : public QObject
{
    Q_OBJECT

public:
    // refreshStates brings the window's actions up to date; a key whose action turns out to be enabled
    // after all (its state was about to be redrawn) runs its command.
    CGreyedKeyFilter(QWidget& window, std::function<void()> refreshStates, QObject* parent);
    ~CGreyedKeyFilter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* ActionOf(const QKeyEvent& key) const;

    QWidget& m_window;
    std::function<void()> m_refreshStates;
};
} // namespace quorvane
