/*
 * Keeps one agenda item with two owned lists, sub-items and action items, and saves, loads, copies
 * and destroys the tree below it. A record runs fields, number of sub-items, the sub-items
 * themselves, then the action items, and Save and Load have to agree on that order. Load follows
 * the archive's version, since older files carry fewer fields and flat sub-items. Edits to
 * children go to the list matching the child's kind, and an item's parent pointer is set as it
 * enters a list.
 */
#include "model/CAgendaItem.h"

#include "model/CMinutesArchive.h"
#include "model/ItemList.h"
#include "model/WalkItemTree.h"

#include <utility>
#include <variant>

namespace quorvane
{
namespace
{
// The fewest bytes a record can take: every String at least its count, every number its size.
constexpr std::size_t MIN_ACTION_RECORD = 2 + 2 + 4 * 2 + 4 + 4;
// Title count 2, discussion length 4, number of actions 4: ten bytes for an empty sub-item.
constexpr std::size_t MIN_REDUCED_SUB_ITEM_RECORD = 2 + 4 + 4;
} // namespace

// Adds up what LoadFields and Load read for an empty item, so a new field must be counted here
// too. The page break flag exists from version 2 on: version 1 gives 22 bytes, version 3 gives 26.
std::size_t CAgendaItem::MinRecordBytes(int version)
{
    return 2 + 2 + 4 + 2 + (version >= 2 ? 4 : 0) + 4 + 4 + 4;
}

CAgendaItem::CAgendaItem(CMinutesItem* parent) : CMinutesItem(parent)
{
    SetExpanded(true);
}

CAgendaItem::~CAgendaItem()
{
    // Gather every descendant with its sub-items detached, so no destructor finds a sub-item to recurse
    // into; they then die front to back.
    std::vector<std::unique_ptr<CAgendaItem>> all = std::move(m_subItems);
    // The loop goes by index because the vector grows while it runs, which would invalidate
    // iterators.
    for (std::size_t i = 0; i < all.size(); ++i)
    {
        // This reference survives the growth: it points into the item on the heap, not into the
        // vector of pointers.
        std::vector<std::unique_ptr<CAgendaItem>>& subs = all[i]->m_subItems;
        for (auto& sub : subs)
            all.push_back(std::move(sub));
        subs.clear();
    }
}

void CAgendaItem::SaveFields(CMinutesArchive& archive) const
{
    archive.WriteString(m_title);
    archive.WriteString(m_speaker);
    archive.WriteLong(m_reserved);
    archive.WriteString(m_description);
    archive.WriteLong(m_pageBreakBefore ? 1 : 0);
    archive.WriteLengthAndBytes(m_discussion.Text());
}

void CAgendaItem::SaveActions(CMinutesArchive& archive) const
{
    archive.WriteLong(static_cast<std::int32_t>(m_actionItems.size()));
    for (const auto& action : m_actionItems)
        action->Save(archive);
}

void CAgendaItem::Save(CMinutesArchive& archive) const
{
    // Writes what comes before an item's sub-items. With one sub-item B under A the file holds A's
    // fields, 1, B's fields, 0, B's actions, A's actions.
    const auto saveFields = [&archive](const CAgendaItem& item)
    {
        item.SaveFields(archive);
        archive.WriteLong(static_cast<std::int32_t>(item.m_subItems.size()));
    };
    // The walk calls its first function for sub-items, so the root's own fields are written here.
    saveFields(*this);
    WalkItemTree(
        *this, std::monostate{},
        [&saveFields](std::monostate, const CAgendaItem& sub, std::size_t)
        {
            saveFields(sub);
            return std::monostate{};
        },
        [&archive](const CAgendaItem& item, std::monostate, const std::monostate*)
        { item.SaveActions(archive); });
}

void CAgendaItem::LoadFields(CMinutesArchive& archive)
{
    m_title = archive.ReadString();
    m_speaker = archive.ReadString();
    m_reserved = archive.ReadLong();
    m_description = archive.ReadString();
    // The version test has to come first: before version 2 the record has no such number, and
    // reading one would shift everything after it.
    m_pageBreakBefore = archive.GetVersion() >= 2 && archive.ReadLong() != 0;
    m_discussion = archive.ReadDiscussion();
}

void CAgendaItem::LoadReduced(CMinutesArchive& archive)
{
    // Sub-items of files before version 3: title, discussion and action items only.
    m_title = archive.ReadString();
    // No count of sub-items follows here, so in these files nesting ends at this level.
    m_discussion = archive.ReadDiscussion();
    LoadActions(archive);
}

void CAgendaItem::LoadActions(CMinutesArchive& archive)
{
    // Each item is appended before its content is read, so a failure leaves a tree the reset can destroy.
    std::size_t count = archive.ReadCount(MIN_ACTION_RECORD);
    m_actionItems.reserve(m_actionItems.size() + CMinutesArchive::Reservable(count));
    for (; count > 0; --count)
        m_actionItems.emplace_back(std::make_unique<CActionItem>(this, DateTime{}))->Load(archive);
}

void CAgendaItem::Load(CMinutesArchive& archive)
{
    // An item whose sub-items are still being read, with the number yet to come.
    struct Frame
    {
        CAgendaItem* item;
        std::size_t subsLeft;
    };
    std::vector<Frame> stack;
    const std::size_t minSubItem =
        archive.GetVersion() >= 3 ? MinRecordBytes(3) : MIN_REDUCED_SUB_ITEM_RECORD;
    // Reads an item up to its count of sub-items and makes it the top of the stack, so its
    // sub-items are read next.
    auto begin = [&](CAgendaItem* item)
    {
        item->LoadFields(archive);
        const std::size_t count = archive.ReadCount(minSubItem);
        item->m_subItems.reserve(CMinutesArchive::Reservable(count));
        stack.push_back({item, count});
    };
    begin(this);
    while (!stack.empty())
    {
        Frame& top = stack.back();
        CAgendaItem* item = top.item;
        if (top.subsLeft > 0)
        {
            // Counted down before begin runs, because begin pushes onto the stack and may leave
            // top dangling. The item pointer is copied out for the same reason.
            --top.subsLeft;
            CAgendaItem* sub = item->m_subItems.emplace_back(std::make_unique<CAgendaItem>(item)).get();
            if (archive.GetVersion() >= 3)
                begin(sub);
            else
                sub->LoadReduced(archive);
            continue;
        }
        // All sub-items are in, so the actions that close this record come next in the file. The
        // following round carries on with the parent.
        stack.pop_back();
        item->LoadActions(archive);
    }
}

void CAgendaItem::CopyFieldsTo(CAgendaItem& copy) const
{
    copy.m_title = m_title;
    copy.m_speaker = m_speaker;
    copy.m_reserved = m_reserved;
    copy.m_description = m_description;
    copy.m_pageBreakBefore = m_pageBreakBefore;
    copy.m_discussion = quorvane::Discussion(m_discussion.Text());
}

std::unique_ptr<CAgendaItem> CAgendaItem::CloneWithoutChildren() const
{
    // The parent is carried over, but the copy is not in the parent's list.
    auto copy = std::make_unique<CAgendaItem>(GetParent());
    CopyFieldsTo(*copy);
    return copy;
}

CAgendaItem& CAgendaItem::AppendSubItem(std::unique_ptr<CAgendaItem> item)
{
    SetParentOf(*item, this);
    // The returned reference stays good when the list grows, since only the pointers move.
    return *m_subItems.emplace_back(std::move(item));
}

CActionItem& CAgendaItem::AppendActionItem(std::unique_ptr<CActionItem> action)
{
    SetParentOf(*action, this);
    return *m_actionItems.emplace_back(std::move(action));
}

std::unique_ptr<CMinutesItem> CAgendaItem::Clone() const
{
    std::unique_ptr<CAgendaItem> root = CloneWithoutChildren();
    // Pairs of a source item and its copy whose children are still to be copied. Pairs are taken
    // from the back, yet the children keep their order because each item's lists are copied in one
    // go.
    std::vector<std::pair<const CAgendaItem*, CAgendaItem*>> pending{{this, root.get()}};
    while (!pending.empty())
    {
        // Taken by value, as pop_back destroys the pair.
        const auto [source, copy] = pending.back();
        pending.pop_back();
        for (const auto& sub : source->m_subItems)
        {
            auto subCopy = std::make_unique<CAgendaItem>(copy);
            sub->CopyFieldsTo(*subCopy);
            pending.emplace_back(sub.get(), &copy->AppendSubItem(std::move(subCopy)));
        }
        for (const auto& action : source->m_actionItems)
            copy->AppendActionItem(action->CloneAction());
    }
    return root;
}

void CAgendaItem::RemoveChild(CMinutesItem* child)
{
    ForListOf(child, [child](auto& list) { ItemList::Remove(list, child); });
}

std::unique_ptr<CMinutesItem> CAgendaItem::InsertChild(std::unique_ptr<CMinutesItem> child,
                                                       CMinutesItem* after)
{
    if (child == nullptr)
        return nullptr;
    // Set before the kind is known, so a child of neither kind goes back to the caller with this
    // item as its parent.
    SetParentOf(*child, this);
    if (child->IsAgendaItem())
    {
        // An action item as anchor puts the sub-item first: sub-items come before actions.
        const CMinutesItem* anchor = after != nullptr && after->IsActionItem() ? nullptr : after;
        // IsAgendaItem has just confirmed the kind the cast relies on, and the new pointer takes
        // ownership in the same statement.
        std::unique_ptr<CAgendaItem> item(static_cast<CAgendaItem*>(child.release()));
        return ItemList::Insert(m_subItems, std::move(item), anchor);
    }
    if (child->IsActionItem())
    {
        std::unique_ptr<CActionItem> item(static_cast<CActionItem*>(child.release()));
        return ItemList::Insert(m_actionItems, std::move(item), after);
    }
    return child;
}

void CAgendaItem::MoveChildUp(CMinutesItem* child)
{
    ForListOf(child, [child](auto& list) { ItemList::MoveUp(list, child); });
}

void CAgendaItem::MoveChildDown(CMinutesItem* child)
{
    ForListOf(child, [child](auto& list) { ItemList::MoveDown(list, child); });
}
} // namespace quorvane
