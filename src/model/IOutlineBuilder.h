#pragma once

#include <string>

namespace quorvane
{
class CMinutesItem;

// What the meeting needs from an outline (the overview tree) to rebuild it from the item tree.
class IOutlineBuilder
{
public:
    using Node = void*; // opaque handle chosen by the outline; nullptr stands for "no parent"

    virtual ~IOutlineBuilder() = default;

    virtual void Clear() = 0;
    // Appends a node after the existing children of parent and returns its handle.
    virtual Node AddNode(Node parent, const std::string& label, int image, CMinutesItem* item) = 0;
    virtual void SetExpanded(Node node, bool expanded) = 0;
};
} // namespace quorvane
