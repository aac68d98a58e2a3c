#pragma once

#include "model/DateTime.h"

#include <cstddef>
#include <string>

namespace quorvane
{
// One item that holds the words searched for, best match first.
struct SearchHit
{
    // Around the words found in the snippet.
    static constexpr char MARK_BEGIN = '\x01';
    static constexpr char MARK_END = '\x02';
    // The most hits a search shows: the best of them.
    static constexpr std::size_t MOST_SHOWN = 200;

    std::string meetingTitle;
    DateTime meetingStart;
    std::string meetingPath;
    std::string itemTitle;
    int itemPosition = 0; // the item's place in its meeting's outline order; 0 is the meeting
    std::string snippet;  // plain text with the words found between MARK_BEGIN and MARK_END
};
} // namespace quorvane
