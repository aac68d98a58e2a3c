/*
 * Compares the clock's date with the last one seen on every timer tick and signals a difference in
 * either direction.
 */
#include "ui/controls/CDayWatch.h"

#include "model/Clock.h"

#include <QTimer>

namespace quorvane
{
namespace
{
DateTime Today()
{
    const DateTime now = Clock::Now();
    // The time fields keep their defaults, so two calls on one day compare equal.
    DateTime today;
    today.year = now.year;
    today.month = now.month;
    today.day = now.day;
    return today;
}
} // namespace

CDayWatch::CDayWatch(QObject* parent) : QObject(parent), m_timer(new QTimer(this)), m_today(Today())
{
    m_timer->setObjectName(QStringLiteral("dayWatch"));
    m_timer->setInterval(CHECK_MS);
    connect(m_timer, &QTimer::timeout, this, &CDayWatch::Check);
    m_timer->start();
}

void CDayWatch::Check()
{
    const DateTime today = Today();
    if (today == m_today)
        return;
    // Stored before the signal, so each change is reported once.
    m_today = today;
    emit dayChanged();
}
} // namespace quorvane
