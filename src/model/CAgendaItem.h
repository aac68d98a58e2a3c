#pragma once

#include "model/CActionItem.h"
#include "model/CMinutesItem.h"
#include "model/Discussion.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quorvane
{
// An agenda item; a sub-item is an agenda item whose parent is an agenda item.
class CAgendaItem : public CMinutesItem
{
public:
    explicit CAgendaItem(CMinutesItem* parent);
    ~CAgendaItem() override;

    std::string GetTypeTag() const override { return TAG_AGENDA_ITEM; }
    void Save(CMinutesArchive& archive) const override;
    // Reads the record and everything below it into this new item (a failure throws ArchiveError).
    void Load(CMinutesArchive& archive);
    std::unique_ptr<CMinutesItem> Clone() const override;
    void RemoveChild(CMinutesItem* child) override;
    std::unique_ptr<CMinutesItem> InsertChild(std::unique_ptr<CMinutesItem> child,
                                              CMinutesItem* after) override;
    void MoveChildUp(CMinutesItem* child) override;
    void MoveChildDown(CMinutesItem* child) override;

    // The fewest bytes an agenda item record of this format version can take.
    static std::size_t MinRecordBytes(int version);

    // The same copy as Clone without sub-items and action items (used by the roll-over).
    std::unique_ptr<CAgendaItem> CloneWithoutChildren() const;

    // Put the item at the end of the sub-items or action items; it now belongs to this item.
    CAgendaItem& AppendSubItem(std::unique_ptr<CAgendaItem> item);
    CActionItem& AppendActionItem(std::unique_ptr<CActionItem> action);

    const std::vector<std::unique_ptr<CAgendaItem>>& GetSubItems() const { return m_subItems; }
    const std::vector<std::unique_ptr<CActionItem>>& GetActionItems() const { return m_actionItems; }

    const std::string& GetSpeaker() const { return m_speaker; }
    void SetSpeaker(std::string speaker) { m_speaker = std::move(speaker); }
    std::int32_t GetReserved() const { return m_reserved; }
    void SetReserved(std::int32_t reserved) { m_reserved = reserved; }
    const std::string& GetDescription() const { return m_description; }
    void SetDescription(std::string description) { m_description = std::move(description); }
    const std::string& GetDiscussion() const { return m_discussion.Text(); }
    void SetDiscussion(std::string discussion) { m_discussion = quorvane::Discussion(std::move(discussion)); }
    bool HasPageBreakBefore() const { return m_pageBreakBefore; }
    void SetPageBreakBefore(bool pageBreakBefore) { m_pageBreakBefore = pageBreakBefore; }

private:
    std::string m_speaker;
    std::int32_t m_reserved = 15; // carried, copied and saved; nothing reads it
    std::string m_description;
    Discussion m_discussion;
    bool m_pageBreakBefore = false;
    std::vector<std::unique_ptr<CAgendaItem>> m_subItems;
    std::vector<std::unique_ptr<CActionItem>> m_actionItems;

    // The pieces of one record; Save, Load, Clone and the destructor walk the sub-items with an explicit
    // stack, so no depth of nesting can exhaust the call stack.
    void SaveFields(CMinutesArchive& archive) const;
    void SaveActions(CMinutesArchive& archive) const;
    void LoadFields(CMinutesArchive& archive);
    void LoadReduced(CMinutesArchive& archive);
    void LoadActions(CMinutesArchive& archive);
    void CopyFieldsTo(CAgendaItem& copy) const;

    // Calls action with the list that holds items of child's kind; nothing for null.
    template <class Action> void ForListOf(const CMinutesItem* child, Action action)
    {
        if (child == nullptr)
            return;
        if (child->IsAgendaItem())
            action(m_subItems);
        else if (child->IsActionItem())
            action(m_actionItems);
    }
};
} // namespace quorvane
