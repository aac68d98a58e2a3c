#pragma once

#include <string>

namespace quorvane
{
// The full-text query for the words a user typed: each word is matched as it is written (quotes,
// hyphens and other signs are no operators), all of them must occur, and a word ending in "*" matches
// the words it begins. Empty when there is no word.
std::string SearchQuery(const std::string& words);
} // namespace quorvane
