/*
 * Finds an item's neighbours by asking its parent for the list that holds it, and makes copies
 * that belong to no tree. The tag checks must precede each static_cast, as casting to the wrong
 * kind is undefined behaviour.
 */
#include "model/CMinutesItem.h"

#include "model/CAgendaItem.h"
#include "model/CMeeting.h"
#include "model/ItemList.h"

namespace quorvane
{
namespace
{
CMinutesItem* Sibling(const CMinutesItem& item, int offset)
{
    CMinutesItem* parent = item.GetParent();
    if (parent == nullptr)
        return nullptr;
    if (parent->IsMeeting())
        return ItemList::Neighbour(static_cast<const CMeeting*>(parent)->GetAgendaItems(), &item, offset);
    if (!parent->IsAgendaItem())
        return nullptr;
    const auto* agenda = static_cast<const CAgendaItem*>(parent);
    // A null answer from the sub-items leads on to the action items, so both lists are tried.
    if (CMinutesItem* sibling = ItemList::Neighbour(agenda->GetSubItems(), &item, offset))
        return sibling;
    return ItemList::Neighbour(agenda->GetActionItems(), &item, offset);
}
} // namespace

std::unique_ptr<CMinutesItem> CMinutesItem::CloneDetached() const
{
    std::unique_ptr<CMinutesItem> copy = Clone();
    if (copy != nullptr)
        copy->m_parent = nullptr;
    return copy;
}

CMinutesItem* CMinutesItem::GetPrevSibling() const
{
    return Sibling(*this, -1);
}

CMinutesItem* CMinutesItem::GetNextSibling() const
{
    return Sibling(*this, +1);
}
} // namespace quorvane
