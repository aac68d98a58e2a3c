#include "ui/frame/CLockKeyIndicators.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

namespace
{
struct LockKey
{
    const char* text;
    const char* led; // the LED's name suffix
    Qt::Key key;
};

constexpr std::array<LockKey, 3> LOCK_KEYS = {{{"CAP", "::capslock", Qt::Key_CapsLock},
                                               {"NUM", "::numlock", Qt::Key_NumLock},
                                               {"SCRL", "::scrolllock", Qt::Key_ScrollLock}}};

bool LedIsOn(const char* suffix)
{
    const QDir leds(QStringLiteral("/sys/class/leds"));
    const QStringList names =
        leds.entryList({QLatin1Char('*') + QString::fromLatin1(suffix)}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names)
    {
        QFile brightness(leds.filePath(name + QStringLiteral("/brightness")));
        if (brightness.open(QIODevice::ReadOnly) && brightness.readAll().trimmed().toInt() > 0)
            return true;
    }
    return false;
}
} // namespace

CLockKeyIndicators::CLockKeyIndicators(QStatusBar& bar, QObject* parent) : QObject(parent)
{
    for (std::size_t i = 0; i < LOCK_KEYS.size(); ++i)
    {
        m_panes[i] = new QLabel(QString::fromLatin1(LOCK_KEYS[i].text), &bar);
        m_panes[i]->setObjectName(QString::fromLatin1(LOCK_KEYS[i].text).toLower() + QStringLiteral("Pane"));
        m_panes[i]->setAlignment(Qt::AlignCenter);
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
    for (std::size_t i = 0; i < LOCK_KEYS.size(); ++i)
        m_panes[i]->setEnabled(LedIsOn(LOCK_KEYS[i].led));
}

bool CLockKeyIndicators::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::ApplicationActivate)
        Refresh();
    else if (event->type() == QEvent::KeyRelease)
    {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The LED follows the key a moment after it is released.
        if (key == Qt::Key_CapsLock || key == Qt::Key_NumLock || key == Qt::Key_ScrollLock)
            QTimer::singleShot(50, this, &CLockKeyIndicators::Refresh);
    }
    return false;
}
