#pragma once

#include "model/Result.h"

#include <memory>

namespace quorvane
{
class CMinutesItem;

// The item copy held for pasting. Cut, copy and drop fill it; it survives New and Open, and every paste
// inserts a fresh copy of it.
class CItemClipboard
{
public:
    CItemClipboard();
    ~CItemClipboard();
    CItemClipboard(const CItemClipboard&) = delete;
    CItemClipboard& operator=(const CItemClipboard&) = delete;

    const CMinutesItem* GetHeldItem() const { return m_heldItem.get(); }
    // Holds a copy of item, without a parent, in place of what was held.
    void Hold(const CMinutesItem& item);
    void Clear();

    // Inserts a copy of the held item: into target when nest is true or the copy is an action item, else
    // right behind target in its parent. The copy where it went; null when nothing is held or the place
    // does not take it; a failure when the user must be told why not.
    ResultOf<CMinutesItem*> PasteAt(CMinutesItem& target, bool nest) const;
    // Whether a copy of item pasted at target would be taken there; asked before anything moves.
    static Result CanPlace(const CMinutesItem& item, const CMinutesItem& target, bool nest);

private:
    std::unique_ptr<CMinutesItem> m_heldItem;
};
} // namespace quorvane
