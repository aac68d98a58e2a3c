#pragma once

#include "model/CMinutesItem.h"
#include "model/DateTime.h"

#include <string>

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
    std::unique_ptr<CMinutesItem> Clone() const override;
    void RemoveChild(CMinutesItem* child) override;
    std::unique_ptr<CMinutesItem> InsertChild(std::unique_ptr<CMinutesItem> child,
                                              CMinutesItem* after) override;
    void MoveChildUp(CMinutesItem* child) override;
    void MoveChildDown(CMinutesItem* child) override;

    std::string m_assignee;
    DateTime m_due;           // now at construction; time part zero after a load
    std::string m_discussion; // the discussion bytes exactly as the editor streamed them; empty = none
    bool m_completed = false;
};
