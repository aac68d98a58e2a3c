#include "model/CMinutesItem.h"

#include "model/CAgendaItem.h"
#include "model/CMeeting.h"
#include "model/ItemList.h"

namespace
{
CMinutesItem* Sibling(const CMinutesItem& item, int offset)
{
    CMinutesItem* parent = item.m_parent;
    if (parent == nullptr)
        return nullptr;
    if (parent->IsMeeting())
        return ItemList::Neighbour(static_cast<const CMeeting*>(parent)->m_agendaItems, &item, offset);
    if (!parent->IsAgendaItem())
        return nullptr;
    const auto* agenda = static_cast<const CAgendaItem*>(parent);
    if (CMinutesItem* sibling = ItemList::Neighbour(agenda->m_subItems, &item, offset))
        return sibling;
    return ItemList::Neighbour(agenda->m_actionItems, &item, offset);
}
} // namespace

CMinutesItem* CMinutesItem::GetPrevSibling() const
{
    return Sibling(*this, -1);
}

CMinutesItem* CMinutesItem::GetNextSibling() const
{
    return Sibling(*this, +1);
}
