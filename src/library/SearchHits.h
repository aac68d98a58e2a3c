#pragma once

#include "library/SearchHit.h"

#include <vector>

namespace quorvane
{
// What a search found: its best hits, and whether more items hold the words than it gives.
struct SearchHits
{
    std::vector<SearchHit> best;
    bool more = false;
};
} // namespace quorvane
