/*
 * Runs a modal move of the splitter's divider. Start() saves the pane sizes, grabs the mouse and
 * puts an event filter on the whole application. From then on eventFilter() turns arrow keys and
 * pointer moves into MoveTo() calls, and Enter, Esc or a click into Finish(), which takes back
 * what Start() set up. m_moving marks the time between the two.
 */
#include "ui/frame/CSplitterKeyboardMove.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSplitter>

#include <algorithm>

namespace quorvane
{
CSplitterKeyboardMove::CSplitterKeyboardMove(QSplitter& splitter, QObject* parent)
    : QObject(parent), m_splitter(splitter)
{
}

CSplitterKeyboardMove::~CSplitterKeyboardMove()
{
    // The grab, the override cursor and the filter must not outlast this object.
    if (m_moving)
        Finish(true);
}

void CSplitterKeyboardMove::Start()
{
    if (m_moving || m_splitter.count() < 2)
        return;
    m_moving = true;
    // Esc restores these sizes, and Finish() compares against them.
    m_sizesBefore = m_splitter.sizes();
    QApplication::setOverrideCursor(Qt::SplitHCursor);
    QSplitterHandle* handle = m_splitter.handle(1);
    QCursor::setPos(handle->mapToGlobal(handle->rect().center()));
    // The pointer moves the divider too, without a button held.
    m_trackedBefore = m_splitter.hasMouseTracking();
    m_splitter.setMouseTracking(true);
    m_splitter.grabMouse();
    qApp->installEventFilter(this);
}

void CSplitterKeyboardMove::MoveTo(int x)
{
    const int total = m_splitter.width() - m_splitter.handleWidth();
    // At width 205 with a handle of 5, total is 200, so x = 500 gives 198 and 2. The inner max
    // keeps the upper bound from falling below 2, as std::clamp requires.
    const int left = std::clamp(x, 2, std::max(2, total - 2));
    m_splitter.setSizes({left, total - left});
}

void CSplitterKeyboardMove::Finish(bool keep)
{
    m_moving = false;
    qApp->removeEventFilter(this);
    m_splitter.releaseMouse();
    m_splitter.setMouseTracking(m_trackedBefore);
    QApplication::restoreOverrideCursor();
    // Enter without a change of sizes emits nothing.
    if (!keep)
        m_splitter.setSizes(m_sizesBefore);
    else if (m_splitter.sizes() != m_sizesBefore)
        emit moved();
}

bool CSplitterKeyboardMove::eventFilter(QObject*, QEvent* event)
{
    switch (event->type())
    {
    case QEvent::KeyPress:
    {
        const int step = m_splitter.fontMetrics().averageCharWidth();
        const int left = m_splitter.sizes().value(0);
        switch (static_cast<QKeyEvent*>(event)->key())
        {
        case Qt::Key_Left:
            MoveTo(left - step);
            break;
        case Qt::Key_Right:
            MoveTo(left + step);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Finish(true);
            break;
        case Qt::Key_Escape:
            Finish(false);
            break;
        default:
            break;
        }
        // Keys without a meaning here are swallowed too, so they don't reach the focused widget.
        return true;
    }
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        return true;
    case QEvent::MouseMove:
        MoveTo(m_splitter.mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()).x());
        return true;
    case QEvent::MouseButtonPress:
        Finish(true);
        return true;
    case QEvent::MouseButtonRelease:
        return true;
    default:
        return false;
    }
}
} // namespace quorvane
