#include "document/CItemClipboard.h"

#include "model/CMeeting.h"
#include "model/CMinutesItem.h"

#include <utility>

namespace quorvane
{
CItemClipboard::CItemClipboard() = default;

CItemClipboard::~CItemClipboard() = default;

void CItemClipboard::Hold(const CMinutesItem& item)
{
    m_heldItem.reset();
    m_heldItem = item.CloneDetached();
}

void CItemClipboard::Clear()
{
    m_heldItem.reset();
}

ResultOf<CMinutesItem*> CItemClipboard::PasteAt(CMinutesItem& target, bool nest) const
{
    if (m_heldItem == nullptr)
        return nullptr;
    if (const Result placed = CanPlace(*m_heldItem, target, nest); !placed)
        return placed.GetFailure();
    std::unique_ptr<CMinutesItem> copy = m_heldItem->Clone();
    CMinutesItem* pasted = copy.get();
    std::unique_ptr<CMinutesItem> refused;
    if (copy->IsActionItem() || nest)
        refused = target.InsertChild(std::move(copy), nullptr);
    else if (target.GetParent() != nullptr)
        refused = target.GetParent()->InsertChild(std::move(copy), &target);
    else
        refused = std::move(copy);
    // A refused copy is discarded.
    return refused == nullptr ? pasted : nullptr;
}

Result CItemClipboard::CanPlace(const CMinutesItem& item, const CMinutesItem& target, bool nest)
{
    // An action or a nested copy goes into the target (an action target passes it to its agenda item);
    // any other copy goes beside the target, into the target's parent.
    const CMinutesItem* holder = !item.IsActionItem() && !nest ? target.GetParent()
                                 : target.IsActionItem()       ? target.GetParent()
                                                               : &target;
    if (holder != nullptr && holder->IsMeeting())
        return CMeeting::CanHold(item);
    return {};
}
} // namespace quorvane
