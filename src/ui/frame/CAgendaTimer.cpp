#include "ui/frame/CAgendaTimer.h"

#include "document/CVexdalDoc.h"
#include "document/SettingNames.h"
#include "model/CAgendaItem.h"
#include "model/CMeeting.h"
#include "model/WalkItemTree.h"
#include "platform/ISettingsStore.h"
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

namespace quorvane
{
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

// Visits the agenda items from the tops down, parents before their sub-items, each with the items on the
// way down to it and its row among its siblings at each of those levels. The walk keeps its own stack: an
// outline may be deeper than the call stack. An item's ancestors stay in place while its sub-items are
// visited, so each visit only cuts the way back to its parent.
template <class Visit> void Walk(const std::vector<const CAgendaItem*>& tops, Visit visit)
{
    std::vector<const CAgendaItem*> line;
    std::vector<std::size_t> rows;
    const auto reach = [&](const CAgendaItem& item, std::size_t depth, std::size_t row)
    {
        line.resize(depth);
        rows.resize(depth);
        line.push_back(&item);
        rows.push_back(row);
        visit(item, line, rows);
        return depth + 1;
    };
    for (std::size_t row = 0; row < tops.size(); ++row)
    {
        WalkItemTree(
            *tops[row], reach(*tops[row], 0, row),
            [&reach](std::size_t depth, const CAgendaItem& sub, std::size_t index)
            { return reach(sub, depth, index); },
            [](const CAgendaItem&, std::size_t, const std::size_t*) {});
    }
}

std::vector<const CAgendaItem*> Tops(const CMeeting& meeting)
{
    std::vector<const CAgendaItem*> tops;
    for (const auto& item : meeting.GetAgendaItems())
        tops.push_back(item.get());
    return tops;
}

// The branch's outline: each item's depth, title, plan and number of actions, parents first. A pasted copy
// has the outline of the branch it was made from.
std::string Shape(const CAgendaItem& top)
{
    std::string shape;
    Walk({&top},
         [&shape](const CAgendaItem& item, const std::vector<const CAgendaItem*>& line, const auto&)
         {
             shape += std::to_string(line.size()) + ' ' + std::to_string(item.GetTitle().size()) + ' ' +
                      item.GetTitle() + ' ' + std::to_string(item.GetReserved()) + ' ' +
                      std::to_string(item.GetActionItems().size()) + '\n';
         });
    return shape;
}

// The sub-item reached from top by the rows, or null where the branch has no such row.
const CAgendaItem* Below(const CAgendaItem& top, const std::vector<std::size_t>& rows)
{
    const CAgendaItem* item = &top;
    for (const std::size_t row : rows)
    {
        if (row >= item->GetSubItems().size())
            return nullptr;
        item = item->GetSubItems()[row].get();
    }
    return item;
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

void CAgendaTimer::RememberIn(ISettingsStore& settings)
{
    m_settings = &settings;
    m_shown = settings.Read(Settings::AGENDA_TIMER_SHOWN) != 0;
    Refresh();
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

void CAgendaTimer::NotePlaces()
{
    m_places.clear();
    if (m_meeting == nullptr || (m_spent.empty() && m_counting == nullptr))
        return;
    Walk(Tops(*m_meeting),
         [this](const CAgendaItem& item, const std::vector<const CAgendaItem*>& line, const Rows& rows)
         {
             if (&item == m_counting || m_spent.contains(&item))
                 m_places[&item] = Place{line, rows};
         });
}

void CAgendaTimer::ForgetRemoved(const std::unordered_set<const CAgendaItem*>& present)
{
    if (m_counting != nullptr && !present.contains(m_counting))
        Follow(nullptr); // what it counted so far goes with it, should it come back
    const auto removed = [&present](const auto& entry) { return !present.contains(entry.first); };
    if (std::none_of(m_spent.begin(), m_spent.end(), removed))
        return;
    // Only a cut takes items out of the meeting, and the document holds a copy of the branch it took: the
    // times go to the items of that copy, found by their rows below the branch's top.
    m_cut.reset();
    const CMinutesItem* held = m_doc.GetHeldItem();
    if (held != nullptr && held->IsAgendaItem())
    {
        const auto& copy = static_cast<const CAgendaItem&>(*held);
        CutTimes cut{Shape(copy), {}};
        const CAgendaItem* top = nullptr;
        for (const auto& [item, spent] : m_spent)
        {
            const auto place = m_places.find(item);
            if (present.contains(item) || place == m_places.end())
                continue;
            const std::vector<const CAgendaItem*>& line = place->second.line;
            const auto gone =
                std::find_if(line.begin(), line.end(),
                             [&present](const CAgendaItem* on) { return !present.contains(on); });
            if (gone == line.end() || (top != nullptr && *gone != top))
                continue;
            top = *gone;
            Rows rows(place->second.rows.begin() + (gone - line.begin()) + 1, place->second.rows.end());
            if (Below(copy, rows) != nullptr)
                cut.times.emplace_back(std::move(rows), spent);
        }
        if (!cut.times.empty())
            m_cut = std::move(cut);
    }
    std::erase_if(m_spent, removed);
}

void CAgendaTimer::TakeBackCutTimes(const CAgendaItem& pasted)
{
    if (Shape(pasted) != m_cut->shape)
        return;
    for (const auto& [rows, spent] : m_cut->times)
    {
        if (const CAgendaItem* item = Below(pasted, rows))
            m_spent[item] += spent;
    }
    m_cut.reset(); // a second paste is a copy, with a count of its own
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
    // The item the user selected: an agenda item or sub-item, or the one an action belongs to.
    const CMinutesItem* current = m_doc.GetCurrentItem();
    if (current != nullptr && current->IsActionItem())
        current = current->GetParent();
    const CAgendaItem* selected =
        current != nullptr && current->IsAgendaItem() ? static_cast<const CAgendaItem*>(current) : nullptr;
    const CMeeting* meeting = m_doc.GetMeeting();
    if (meeting != m_meeting)
    {
        // Another meeting: its items start from nothing.
        m_spent.clear();
        m_counting = nullptr;
        m_cut.reset();
        m_known.clear();
        m_meeting = meeting;
    }
    else if (m_meeting != nullptr && (!m_spent.empty() || m_counting != nullptr || m_cut))
    {
        std::unordered_set<const CAgendaItem*> present;
        Walk(Tops(*m_meeting),
             [&present](const CAgendaItem& item, const auto&, const auto&) { present.insert(&item); });
        ForgetRemoved(present);
        // A cut branch pasted back is selected as it lands.
        if (m_cut && selected != nullptr && !m_known.contains(selected))
            TakeBackCutTimes(*selected);
        m_known = std::move(present);
    }
    Follow(selected);
    NotePlaces();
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
    const DateTime& end = m_meeting->GetEnd();
    const QTime endTime(end.hour, end.minute);
    if (endTime.isValid())
    {
        const QString ends = QLocale().toString(endTime, TimeOfDayFormat());
        text += text.isEmpty() ? QStringLiteral("Meeting ends %1").arg(ends)
                               : QStringLiteral(" \u00B7 meeting ends %1").arg(ends);
    }
    m_display->setText(text);
    ShowAsWarning(*m_display, IsOver());
}

std::optional<CommandState> CAgendaTimer::QueryCommand(CommandId id) const
{
    if (id != CommandId::AgendaTimer)
        return std::nullopt;
    return CommandState{m_doc.GetMeeting() != nullptr, m_shown};
}

bool CAgendaTimer::ExecuteCommand(CommandId id)
{
    if (id != CommandId::AgendaTimer)
        return false;
    m_shown = !m_shown;
    if (m_settings != nullptr)
        m_settings->Write(Settings::AGENDA_TIMER_SHOWN, m_shown ? 1 : 0);
    Refresh();
    return true;
}
} // namespace quorvane
