#pragma once

#include "document/ICommandTarget.h"
#include "document/IMinutesView.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <unordered_map>

class CAgendaItem;
class CMeeting;
class CVexdalDoc;
class QLabel;
class QStatusBar;
class QTimer;

// How long the meeting has spent on each agenda item, against the minutes planned for it. Time counts for
// the agenda item selected (an action counts for its agenda item) from the moment it is selected, and is
// kept per item while the meeting stays open; it is not saved. View > Agenda Timer shows the selected
// item's time, its plan and the meeting's end in the status bar, in the warning colour once it runs over.
class CAgendaTimer : public QObject, public quorvane::IMinutesView, public quorvane::ICommandTarget
{
    Q_OBJECT

public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Source = std::function<TimePoint()>;
    static constexpr int REFRESH_MS = 1000;

    CAgendaTimer(CVexdalDoc& doc, QStatusBar& bar, QObject* parent);
    ~CAgendaTimer() override;

    // A clock that only ever moves forward (tests drive their own); an empty one restores the steady clock.
    void SetClock(Source source);
    std::chrono::milliseconds Spent(const CAgendaItem* item) const;
    bool IsShown() const { return m_shown; }
    // Whether the item being timed has run over its plan.
    bool IsOver() const;
    QLabel* Display() const { return m_display; }
    // Draws the display afresh.
    void Refresh();

    void OnUpdate(int hint, CMinutesItem* item) override;
    std::optional<quorvane::CommandState> QueryCommand(quorvane::CommandId id) const override;
    bool ExecuteCommand(quorvane::CommandId id) override;

private:
    // From now on the time counts for item (none: for no item).
    void Follow(const CAgendaItem* item);
    // Forgets the items no longer in the meeting, so a new item never inherits the time of one that was
    // removed.
    void ForgetRemoved();

    CVexdalDoc& m_doc;
    QLabel* m_display;
    QTimer* m_tick;
    Source m_clock;
    bool m_shown = false;
    const CMeeting* m_meeting = nullptr;     // not owning; another one starts the count afresh
    const CAgendaItem* m_counting = nullptr; // not owning
    TimePoint m_since;
    std::unordered_map<const CAgendaItem*, std::chrono::steady_clock::duration> m_spent;
};
