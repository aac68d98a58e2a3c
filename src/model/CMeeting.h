#pragma once

#include "model/Attendee.h"
#include "model/CAgendaItem.h"
#include "model/CMinutesItem.h"
#include "model/DateTime.h"
#include "model/DiscussionFile.h"
#include "model/IOutlineBuilder.h"
#include "model/Result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quorvane
{
// The meeting record, the root of the item tree.
class CMeeting : public CMinutesItem
{
public:
    CMeeting();
    ~CMeeting() override;

    std::string GetTypeTag() const override { return TAG_MEETING; }
    void Save(CMinutesArchive& archive) const override;
    // Reads a whole meeting file. Bytes that are not a meeting file fail as Foreign and leave the meeting
    // as it was; a damaged file fails as Corrupted and leaves an empty meeting dated now.
    Result Load(CMinutesArchive& archive);
    std::unique_ptr<CMinutesItem> Clone() const override { return nullptr; }
    void RemoveChild(CMinutesItem* child) override;
    std::unique_ptr<CMinutesItem> InsertChild(std::unique_ptr<CMinutesItem> child,
                                              CMinutesItem* after) override;
    void MoveChildUp(CMinutesItem* child) override;
    void MoveChildDown(CMinutesItem* child) override;
    // Whether child may be pasted into the meeting: an action item belongs in an agenda item.
    static Result CanHold(const CMinutesItem& child);

    CAgendaItem* GetCurrentAgenda() const { return m_currentAgenda; }
    CActionItem* GetCurrentAction() const { return m_currentAction; }
    void SetCurrentAgenda(CAgendaItem* item);
    void SetCurrentAction(CActionItem* action);

    void AddAgendaItem(CMinutesItem* anchor);
    void AddSubItem();
    void AddActionItem();
    // Puts the item at the end of the agenda; it now belongs to the meeting.
    CAgendaItem& AppendAgendaItem(std::unique_ptr<CAgendaItem> item);

    // The outline as of today (the program's clock).
    void FillTree(IOutlineBuilder& outline) const;
    // The picture of an action's node: 4 when it is completed, OVERDUE_PICTURE when it is overdue on today,
    // else 3.
    static int ActionPicture(const CActionItem& action, const DateTime& today);
    static constexpr int OVERDUE_PICTURE = 5;

    // Where discussions of the file this meeting was read from still wait to be read; null when none do.
    const std::shared_ptr<DiscussionFile>& GetDiscussionFile() const { return m_discussionFile; }
    // Once every discussion is in memory the items no longer need the file; nor does the meeting.
    void ReleaseDiscussionFile() { m_discussionFile.reset(); }

    const std::vector<std::unique_ptr<CAgendaItem>>& GetAgendaItems() const { return m_agendaItems; }

    const DateTime& GetStart() const { return m_start; }
    // The start as given, with the day of the week that its year, month and day fall on (a date that
    // does not exist keeps the given one).
    void SetStart(const DateTime& start);
    const DateTime& GetEnd() const { return m_end; }
    void SetEnd(const DateTime& end) { m_end = end; }
    const std::string& GetLocation() const { return m_location; }
    void SetLocation(std::string location) { m_location = std::move(location); }
    std::vector<Attendee> GetAttendees() const;
    void SetAttendees(const std::vector<Attendee>& attendees);

private:
    void Clear();

    DateTime m_start;
    DateTime m_end; // only hour and minute are used
    std::string m_location;
    std::vector<std::string> m_attendeeNames;
    std::vector<std::string> m_attendeeContacts;
    std::vector<std::int32_t> m_attendeePresent; // 1 present, 0 apologies
    std::vector<std::unique_ptr<CAgendaItem>> m_agendaItems;
    std::shared_ptr<DiscussionFile> m_discussionFile;
    CAgendaItem* m_currentAgenda = nullptr; // not owning
    CActionItem* m_currentAction = nullptr; // not owning
};
} // namespace quorvane
