#pragma once

#include "model/DateTime.h"

#include <QObject>

class QTimer;

namespace quorvane
{
// Tells when the program's clock has moved on to another day, so what depends on today (the overdue marks)
// follows a window left open past midnight. It looks once a minute, which costs next to nothing.
class CDayWatch : public QObject
{
    Q_OBJECT

public:
    static constexpr int CHECK_MS = 60000;

    explicit CDayWatch(QObject* parent);

signals:
    void dayChanged();

private:
    void Check();

    QTimer* m_timer;
    DateTime m_today;
};
} // namespace quorvane
