#pragma once

#include <memory>
#include <string>
#include <utility>

namespace quorvane
{
class CMinutesArchive;

inline constexpr const char* TAG_MEETING = "zulMeeting";
inline constexpr const char* TAG_AGENDA_ITEM = "zulAgendaItem";
inline constexpr const char* TAG_ACTION_ITEM = "zulActionItem";

// The abstract base of every item of a meeting's tree. An item's kind is decided by its type tag. The
// parent pointer belongs to the tree: only the tree operations (insert, append, clone, load) set it.
class CMinutesItem
{
public:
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

    // The same deep copy belonging to no tree (its parent is null), as the document holds it for pasting.
    std::unique_ptr<CMinutesItem> CloneDetached() const;

    // Siblings within the same list (sub-items and action items are separate rows).
    CMinutesItem* GetPrevSibling() const;
    CMinutesItem* GetNextSibling() const;

    bool IsMeeting() const { return GetTypeTag() == TAG_MEETING; }
    bool IsAgendaItem() const { return GetTypeTag() == TAG_AGENDA_ITEM; }
    bool IsActionItem() const { return GetTypeTag() == TAG_ACTION_ITEM; }

    const std::string& GetTitle() const { return m_title; }
    void SetTitle(std::string title) { m_title = std::move(title); }
    CMinutesItem* GetParent() const { return m_parent; }
    // Whether the item's node is shown expanded in the overview; never saved.
    bool IsExpanded() const { return m_expanded; }
    void SetExpanded(bool expanded) { m_expanded = expanded; }

protected:
    explicit CMinutesItem(CMinutesItem* parent) : m_parent(parent) {}

    // For the tree operations of every kind of item: child now belongs to parent.
    static void SetParentOf(CMinutesItem& child, CMinutesItem* parent) { child.m_parent = parent; }

    std::string m_title;

private:
    CMinutesItem* m_parent = nullptr; // not owning
    bool m_expanded = false;
};
} // namespace quorvane
