/*
 * Shows the lock keys as status bar labels, and redraws them when the application becomes active
 * or a lock key is released. Both events arrive through a filter on the whole application, and
 * Refresh reads all states anew each time.
 */
#include "ui/frame/CLockKeyIndicators.h"

#include "ui/frame/LockKeyLights.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

namespace quorvane
{
namespace
{
// The order must match that of LockLights, as Refresh uses one index for both.
constexpr std::array<const char*, 3> TEXTS = {"CAP", "NUM", "SCRL"};
} // namespace

CLockKeyIndicators::CLockKeyIndicators(QStatusBar& bar, QObject* parent) : QObject(parent)
{
    for (std::size_t i = 0; i < TEXTS.size(); ++i)
    {
        m_panes[i] = new QLabel(QString::fromLatin1(TEXTS[i]), &bar);
        m_panes[i]->setObjectName(QString::fromLatin1(TEXTS[i]).toLower() + QStringLiteral("Pane"));
        m_panes[i]->setAlignment(Qt::AlignCenter);
        // The widest text sets the minimum for all panes.
        m_panes[i]->setMinimumWidth(m_panes[i]->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 8);
        bar.addPermanentWidget(m_panes[i]);
    }
    Refresh();
    qApp->installEventFilter(this);
}

CLockKeyIndicators::~CLockKeyIndicators()
{
    qApp->removeEventFilter(this);
}

void CLockKeyIndicators::Refresh()
{
    const std::optional<LockLights> lights = LockKeyLights();
    for (std::size_t i = 0; i < m_panes.size(); ++i)
    {
        m_panes[i]->setVisible(lights.has_value());
        // Testing lights first avoids reading an empty optional.
        m_panes[i]->setEnabled(lights && (*lights)[i]);
    }
}

bool CLockKeyIndicators::eventFilter(QObject*, QEvent* event)
{
    // A lock may have changed while another application had the keyboard.
    if (event->type() == QEvent::ApplicationActivate)
        Refresh();
    else if (event->type() == QEvent::KeyRelease)
    {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The window system has the new state a moment after the key is released.
        if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock)
            QTimer::singleShot(50, this, &CLockKeyIndicators::Refresh);
    }
    // The filter only watches; events go on to their receivers.
    return false;
}
} // namespace quorvane
