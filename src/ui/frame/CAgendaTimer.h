#pragma once

#include "document/ICommandTarget.h"
#include "document/IMinutesView.h"

#include <QObject>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class QLabel;
class QStatusBar;
class QTimer;

namespace quorvane
{
class CAgendaItem;
class CMeeting;
class CVexdalDoc;
class ISettingsStore;

// How long the meeting has spent on each agenda item, against the minutes planned for it. Time counts for
// the agenda item selected (an action counts for its agenda item) from the moment it is selected, and is
// kept per item while the meeting stays open; it is not saved. An item moved within the meeting (dragged,
// or cut and pasted back) keeps its time and that of its sub-items, though the move makes a new copy. View >
// Agenda Timer shows the selected item's time, its plan and the meeting's end in the status bar, in the
// warning colour once it runs over.
class CAgendaTimer : public QObject, public IMinutesView, public ICommandTarget
{
    Q_OBJECT

public:
    using TimePoint = std::chrono::steady_clock::time_point;
    using Source = std::function<TimePoint()>;
    static constexpr int REFRESH_MS = 1000;

    CAgendaTimer(CVexdalDoc& doc, QStatusBar& bar, QObject* parent);
    ~CAgendaTimer() override;

    // Shows the timer if it was on when the program last ran, and keeps its on/off there from now on.
    void RememberIn(ISettingsStore& settings);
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
    std::optional<CommandState> QueryCommand(CommandId id) const override;
    bool ExecuteCommand(CommandId id) override;

private:
    using Elapsed = std::chrono::steady_clock::duration;
    // The way down to an agenda item: its row among its siblings at each level, from where the walk began.
    using Rows = std::vector<std::size_t>;
    // Where a timed item stood when the outline was last reloaded.
    struct Place
    {
        std::vector<const CAgendaItem*> line; // the agenda items from the top down to it; not owning
        Rows rows;
    };
    // The times of a branch that was cut, waiting for the branch to be pasted back into the meeting.
    struct CutTimes
    {
        std::string shape;                           // the branch's outline, to know its pasted copy
        std::vector<std::pair<Rows, Elapsed>> times; // from the top of the branch
    };

    // From now on the time counts for item (none: for no item).
    void Follow(const CAgendaItem* item);
    // Notes where each timed item stands, for when a cut takes it away.
    void NotePlaces();
    // Forgets the items no longer in the meeting, so a new item never inherits the time of one that was
    // removed; the times of a branch cut out are kept aside for its paste.
    void ForgetRemoved(const std::unordered_set<const CAgendaItem*>& present);
    // Gives the pasted copy of a cut branch the times the branch had.
    void TakeBackCutTimes(const CAgendaItem& pasted);

    CVexdalDoc& m_doc;
    ISettingsStore* m_settings = nullptr; // not owning
    QLabel* m_display;
    QTimer* m_tick;
    Source m_clock;
    bool m_shown = false;
    const CMeeting* m_meeting = nullptr;     // not owning; another one starts the count afresh
    const CAgendaItem* m_counting = nullptr; // not owning
    TimePoint m_since;
    std::unordered_map<const CAgendaItem*, Elapsed> m_spent;
    std::unordered_set<const CAgendaItem*> m_known; // the meeting's agenda items at the last reload
    std::unordered_map<const CAgendaItem*, Place> m_places;
    std::optional<CutTimes> m_cut;
};
} // namespace quorvane
