#pragma once

#include <vector>

namespace quorvane
{
class CMeeting;
class CMinutesItem;

// Every item of the meeting in the order of its outline: the meeting, then each agenda item followed by
// its sub-items (each with all below it) and then its actions. A place in this list names an item.
std::vector<const CMinutesItem*> OutlineOrder(const CMeeting& meeting);
} // namespace quorvane
