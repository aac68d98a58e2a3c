#pragma once

namespace quorvane
{
class CMinutesItem;

// What the document tells its views. Every view gets every hint.
inline constexpr int HINT_COMMIT = 1; // no item: write pending edits into the items now
inline constexpr int HINT_RELOAD = 2; // an item or none: rebuild, select that item (the meeting when none)
inline constexpr int HINT_ITEM_CHANGED = 3; // an item: its title or completion changed

class IMinutesView
{
public:
    virtual ~IMinutesView() = default;

    virtual void OnUpdate(int hint, CMinutesItem* item) = 0;
};
} // namespace quorvane
