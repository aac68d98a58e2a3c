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

quorvane::ResultOf<CMinutesItem*> CItemClipboard::PasteAt(CMinutesItem& target, bool nest) const
{
    if (m_heldItem == nullptr)
        return nullptr;
    std::unique_ptr<CMinutesItem> copy = m_heldItem->Clone();
    if (target.IsMeeting())
    {
        if (const quorvane::Result held = CMeeting::CanHold(*copy); !held)
            return held.GetFailure();
    }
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
} // namespace quorvane
