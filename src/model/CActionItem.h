#pragma once

#include "model/CMinutesItem.h"
#include "model/DateTime.h"
#include "model/Discussion.h"

#include <memory>
#include <string>
#include <utility>

namespace quorvane
{
class CActionItem : public CMinutesItem
{
public:
    explicit CActionItem(CMinutesItem* parent);
    // With a given due date instead of now (loading sets it anyway, without asking the clock).
    CActionItem(CMinutesItem* parent, const DateTime& due);

    std::string GetTypeTag() const override { return TAG_ACTION_ITEM; }
    void Save(CMinutesArchive& archive) const override;
    // Reads the record into this new item (a failure throws ArchiveError).
    void Load(CMinutesArchive& archive);
    std::unique_ptr<CMinutesItem> Clone() const override { return CloneAction(); }
    void RemoveChild(CMinutesItem* child) override;
    std::unique_ptr<CMinutesItem> InsertChild(std::unique_ptr<CMinutesItem> child,
                                              CMinutesItem* after) override;
    void MoveChildUp(CMinutesItem* child) override;
    void MoveChildDown(CMinutesItem* child) override;

    // Clone as an action item, ready for an agenda item's list of actions.
    std::unique_ptr<CActionItem> CloneAction() const;

    const std::string& GetAssignee() const { return m_assignee; }
    void SetAssignee(std::string assignee) { m_assignee = std::move(assignee); }
    const DateTime& GetDue() const { return m_due; }
    void SetDue(const DateTime& due) { m_due = due; }
    const std::string& GetDiscussion() const { return m_discussion.Text(); }
    void SetDiscussion(std::string discussion) { m_discussion = quorvane::Discussion(std::move(discussion)); }
    bool IsCompleted() const { return m_completed; }
    void SetCompleted(bool completed) { m_completed = completed; }
    // Not completed and due on a day before today (the time of day plays no part).
    bool IsOverdue(const DateTime& today) const;

private:
    std::string m_assignee;
    DateTime m_due; // now at construction; time part zero after a load
    Discussion m_discussion;
    bool m_completed = false;
};
} // namespace quorvane
