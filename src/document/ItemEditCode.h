#pragma once

namespace quorvane
{
// The operation codes of CVexdalDoc::EditItem.
enum ItemEditCode
{
    ITEM_CUT = 0,
    ITEM_COPY = 1,
    ITEM_PASTE = 2,
    ITEM_MOVE_UP = 3,
    ITEM_MOVE_DOWN = 4
};
} // namespace quorvane
