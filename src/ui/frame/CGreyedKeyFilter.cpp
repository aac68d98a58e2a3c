#include "ui/frame/CGreyedKeyFilter.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace quorvane
{
CGreyedKeyFilter::CGreyedKeyFilter(QWidget& window, std::function<void()> refreshStates, QObject* parent)
    : QObject(parent), m_window(window), m_refreshStates(std::move(refreshStates))
{
    qApp->installEventFilter(this);
}

CGreyedKeyFilter::~CGreyedKeyFilter()
{
    qApp->removeEventFilter(this);
}

QAction* CGreyedKeyFilter::ActionOf(const QKeyEvent& key) const
{
    const QKeySequence pressed(key.keyCombination());
    for (QAction* action : m_window.actions())
    {
        if (action->shortcuts().contains(pressed))
            return action;
    }
    return nullptr;
}

bool CGreyedKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != &m_window)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    QAction* action = ActionOf(key);
    // An enabled action's key reaches a widget only when the widget claimed it.
    if (action == nullptr || action->isEnabled())
        return false;
    // Ask the widget again whether it wants the key for itself, as Qt did before it tried the shortcuts.
    QKeyEvent claim(QEvent::ShortcutOverride, key.key(), key.modifiers(), key.text(), key.isAutoRepeat(),
                    static_cast<quint16>(key.count()));
    claim.ignore();
    QCoreApplication::sendEvent(widget, &claim);
    if (claim.isAccepted())
        return false;
    m_refreshStates();
    if (action->isEnabled())
        action->trigger();
    return true;
}
} // namespace quorvane
