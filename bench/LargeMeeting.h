#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace quorvane
{
class CMeeting;

// Builds the large meeting the benchmarks measure: by default 1,000 top-level agenda items, each with
// 4 sub-items, 5 action items under every agenda item and sub-item, 4 KB of RTF discussion on every
// item and 100 attendees; its meeting file is about 120 MB.
class LargeMeeting
{
public:
    struct Shape
    {
        int topLevelItems = 1000;
        int subItemsPerItem = 4;
        int actionsPerAgendaItem = 5;
        std::size_t discussionBytes = 4096;
        int attendees = 100;
    };

    static std::unique_ptr<CMeeting> Create(const Shape& shape);
    static std::unique_ptr<CMeeting> Create() { return Create(Shape{}); }

    // A well-formed RTF document of exactly bytes bytes (at least the size of its frame), with fonts,
    // colours, bold and italic runs, \uN escapes and paragraphs; seed varies the words.
    static std::string Discussion(std::size_t bytes, unsigned seed);
};
} // namespace quorvane
