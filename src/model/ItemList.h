#pragma once

#include <algorithm>
#include <memory>
#include <vector>

namespace quorvane
{
class CMinutesItem;

// The operations shared by every owning item list (the meeting's agenda, an agenda item's sub-items and
// action items). Items are looked up by identity.
class ItemList
{
public:
    template <class T> using List = std::vector<std::unique_ptr<T>>;

    template <class T> static typename List<T>::iterator Find(List<T>& list, const CMinutesItem* item)
    {
        return std::find_if(list.begin(), list.end(),
                            [item](const std::unique_ptr<T>& p) { return p.get() == item; });
    }

    template <class T>
    static typename List<T>::const_iterator Find(const List<T>& list, const CMinutesItem* item)
    {
        return std::find_if(list.begin(), list.end(),
                            [item](const std::unique_ptr<T>& p) { return p.get() == item; });
    }

    // Unlinks and destroys item; nothing when it is not in the list.
    template <class T> static void Remove(List<T>& list, const CMinutesItem* item)
    {
        const auto it = Find(list, item);
        if (it == list.end())
            return;
        std::unique_ptr<T> removed = std::move(*it);
        list.erase(it);
    }

    // Puts item first when after is null, right behind after when it is found; otherwise hands item back.
    template <class T>
    static std::unique_ptr<T> Insert(List<T>& list, std::unique_ptr<T> item, const CMinutesItem* after)
    {
        if (after == nullptr)
        {
            list.insert(list.begin(), std::move(item));
            return nullptr;
        }
        const auto it = Find(list, after);
        if (it == list.end())
            return item;
        list.insert(it + 1, std::move(item));
        return nullptr;
    }

    template <class T> static void MoveUp(List<T>& list, const CMinutesItem* item)
    {
        const auto it = Find(list, item);
        if (it != list.end() && it != list.begin())
            std::iter_swap(it, it - 1);
    }

    template <class T> static void MoveDown(List<T>& list, const CMinutesItem* item)
    {
        const auto it = Find(list, item);
        if (it != list.end() && it + 1 != list.end())
            std::iter_swap(it, it + 1);
    }

    // The item before (offset -1) or after (offset +1) item; null at the ends or when item is not there.
    template <class T>
    static CMinutesItem* Neighbour(const List<T>& list, const CMinutesItem* item, int offset)
    {
        const auto it = Find(list, item);
        if (it == list.end())
            return nullptr;
        const auto index = (it - list.begin()) + offset;
        if (index < 0 || index >= static_cast<std::ptrdiff_t>(list.size()))
            return nullptr;
        return list[static_cast<std::size_t>(index)].get();
    }
};
} // namespace quorvane
