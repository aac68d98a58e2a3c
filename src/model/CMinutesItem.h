#pragma once

#include <memory>
#include <string>

class CMinutesArchive;

inline constexpr const char* TAG_MEETING = "zulMeeting";
inline constexpr const char* TAG_AGENDA_ITEM = "zulAgendaItem";
inline constexpr const char* TAG_ACTION_ITEM = "zulActionItem";

// The abstract base of every item of a meeting's tree. An item's kind is decided by its type tag.
class CMinutesItem
{
public:
    explicit CMinutesItem(CMinutesItem* parent) : m_parent(parent) {}
    CMinutesItem(const CMinutesItem&) = delete;
    CMinutesItem& operator=(const CMinutesItem&) = delete;
    virtual ~CMinutesItem() = default;

    virtual std::string GetTypeTag() const = 0;
    // Writes the item and everything below it (a stream failure throws ArchiveError).
    virtual void Save(CMinutesArchive& archive) const = 0;
    // A deep copy with the same parent pointer, or null where the kind cannot be copied.
    virtual std::unique_ptr<CMinutesItem> Clone() const = 0;
    // Unlinks the child (looked up by identity) and destroys it with everything below it.
    virtual void RemoveChild(CMinutesItem* child) = 0;
    // Puts child into this item, right behind after or first when after is null. Takes ownership;
    // returns the child back when it was not inserted (refused or after not found), else null.
    virtual std::unique_ptr<CMinutesItem> InsertChild(std::unique_ptr<CMinutesItem> child,
                                                      CMinutesItem* after) = 0;
    virtual void MoveChildUp(CMinutesItem* child) = 0;
    virtual void MoveChildDown(CMinutesItem* child) = 0;

    // Siblings within the same list (sub-items and action items are separate rows).
    CMinutesItem* GetPrevSibling() const;
    CMinutesItem* GetNextSibling() const;

    bool IsMeeting() const { return GetTypeTag() == TAG_MEETING; }
    bool IsAgendaItem() const { return GetTypeTag() == TAG_AGENDA_ITEM; }
    bool IsActionItem() const { return GetTypeTag() == TAG_ACTION_ITEM; }

    std::string m_title;
    CMinutesItem* m_parent = nullptr; // not owning
    bool m_expanded = false;
};
