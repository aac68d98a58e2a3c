#include "ui/frame/CAgendaTimer.h"

#include "document/CVexdalDoc.h"
#include "model/CAgendaItem.h"
#include "model/CMeeting.h"
#include "ui/controls/ProgramStyle.h"

#include <QLabel>
#include <QLocale>
#include <QStatusBar>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace
{
// "12:30", or "1:05:30" from an hour on.
QString Duration(std::chrono::seconds time)
{
    const std::int64_t total = std::max<std::int64_t>(0, time.count());
    const auto twoDigits = [](std::int64_t n)
    { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    const std::int64_t hours = total / 3600;
    const std::int64_t minutes = total / 60 % 60;
    if (hours == 0)
        return QStringLiteral("%1:%2").arg(minutes).arg(twoDigits(total % 60));
    return QStringLiteral("%1:%2:%3").arg(hours).arg(twoDigits(minutes), twoDigits(total % 60));
}

std::chrono::seconds Planned(const CAgendaItem& item)
{
    return std::chrono::minutes(std::max<std::int32_t>(0, item.GetReserved()));
}
} // namespace

CAgendaTimer::CAgendaTimer(CVexdalDoc& doc, QStatusBar& bar, QObject* parent)
    : QObject(parent), m_doc(doc), m_display(new QLabel(&bar)), m_tick(new QTimer(this))
{
    SetClock({});
    m_display->setObjectName(QStringLiteral("agendaTimer"));
    m_display->setTextFormat(Qt::PlainText);
    m_display->hide();
    bar.insertPermanentWidget(0, m_display);
    m_tick->setObjectName(QStringLiteral("agendaTimerTick"));
    m_tick->setInterval(REFRESH_MS);
    connect(m_tick, &QTimer::timeout, this, &CAgendaTimer::Refresh);
    m_doc.AddView(this);
}

CAgendaTimer::~CAgendaTimer()
{
    m_doc.RemoveView(this);
}

void CAgendaTimer::SetClock(Source source)
{
    m_clock = source ? std::move(source) : Source([] { return std::chrono::steady_clock::now(); });
    m_since = m_clock();
}

std::chrono::milliseconds CAgendaTimer::Spent(const CAgendaItem* item) const
{
    std::chrono::steady_clock::duration spent{};
    if (const auto found = m_spent.find(item); found != m_spent.end())
        spent = found->second;
    if (item != nullptr && item == m_counting)
        spent += m_clock() - m_since;
    return std::chrono::duration_cast<std::chrono::milliseconds>(spent);
}

bool CAgendaTimer::IsOver() const
{
    return m_counting != nullptr && Spent(m_counting) > Planned(*m_counting);
}

void CAgendaTimer::Follow(const CAgendaItem* item)
{
    const TimePoint now = m_clock();
    if (m_counting != nullptr)
        m_spent[m_counting] += now - m_since;
    m_counting = item;
    m_since = now;
}

void CAgendaTimer::ForgetRemoved()
{
    if (m_meeting == nullptr || (m_spent.empty() && m_counting == nullptr))
        return;
    std::unordered_set<const CAgendaItem*> present;
    std::vector<const CAgendaItem*> pending;
    for (const auto& item : m_meeting->GetAgendaItems())
        pending.push_back(item.get());
    while (!pending.empty())
    {
        const CAgendaItem* item = pending.back();
        pending.pop_back();
        present.insert(item);
        for (const auto& sub : item->GetSubItems())
            pending.push_back(sub.get());
    }
    std::erase_if(m_spent, [&present](const auto& entry) { return !present.contains(entry.first); });
    if (!present.contains(m_counting))
        m_counting = nullptr;
}

void CAgendaTimer::OnUpdate(int hint, CMinutesItem*)
{
    if (hint == HINT_ITEM_CHANGED)
    {
        Refresh(); // a new title or plan
        return;
    }
    if (hint != HINT_RELOAD)
        return;
    const CMeeting* meeting = m_doc.GetMeeting();
    if (meeting != m_meeting)
    {
        // Another meeting: its items start from nothing.
        m_spent.clear();
        m_counting = nullptr;
        m_meeting = meeting;
    }
    else
        ForgetRemoved();
    // The item the user selected: an agenda item or sub-item, or the one an action belongs to.
    const CMinutesItem* selected = m_doc.GetCurrentItem();
    if (selected != nullptr && selected->IsActionItem())
        selected = selected->GetParent();
    Follow(selected != nullptr && selected->IsAgendaItem() ? static_cast<const CAgendaItem*>(selected)
                                                           : nullptr);
    Refresh();
}

void CAgendaTimer::Refresh()
{
    const bool visible = m_shown && m_meeting != nullptr;
    m_display->setVisible(visible);
    if (!visible)
    {
        m_tick->stop();
        return;
    }
    if (!m_tick->isActive())
        m_tick->start();

    QString text;
    if (m_counting != nullptr)
    {
        const QString title = QString::fromStdString(m_counting->GetTitle());
        const QFontMetrics metrics(m_display->font());
        if (!title.isEmpty())
            text = metrics.elidedText(title, Qt::ElideRight, 30 * metrics.averageCharWidth()) +
                   QStringLiteral(": ");
        const std::chrono::seconds spent =
            std::chrono::duration_cast<std::chrono::seconds>(Spent(m_counting));
        const std::chrono::seconds planned = Planned(*m_counting);
        text += QStringLiteral("%1 of %2").arg(Duration(spent), Duration(planned));
        if (spent > planned)
            text += QStringLiteral(" (over by %1)").arg(Duration(spent - planned));
    }
    const quorvane::DateTime& end = m_meeting->GetEnd();
    const QTime endTime(end.hour, end.minute);
    if (endTime.isValid())
    {
        const QString ends = QLocale().toString(endTime, quorvane::TimeOfDayFormat());
        text += text.isEmpty() ? QStringLiteral("Meeting ends %1").arg(ends)
                               : QStringLiteral(" \u00B7 meeting ends %1").arg(ends);
    }
    m_display->setText(text);
    quorvane::ShowAsWarning(*m_display, IsOver());
}

std::optional<quorvane::CommandState> CAgendaTimer::QueryCommand(quorvane::CommandId id) const
{
    if (id != quorvane::CommandId::AgendaTimer)
        return std::nullopt;
    return quorvane::CommandState{m_doc.GetMeeting() != nullptr, m_shown};
}

bool CAgendaTimer::ExecuteCommand(quorvane::CommandId id)
{
    if (id != quorvane::CommandId::AgendaTimer)
        return false;
    m_shown = !m_shown;
    Refresh();
    return true;
}
