#pragma once

#include "contacts/ContactCard.h"
#include "model/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorvane
{
class CVCardIndex;

// A contacts filter as the contacts chooser writes it: one or more comparisons [Property] = "text"
// joined by "or", e.g. [LastName] = "smith" or [FirstName] = "smith" or [FullName] = "smith". A card
// matches when any compared property equals its text without regard to case (Unicode case folding).
class CContactFilter
{
public:
    static ResultOf<CContactFilter> Parse(std::string_view filter);

    bool Matches(const ContactCard& card) const;
    // The positions of the index's cards that match, ascending; indexed properties are looked up, the
    // others compared card by card.
    std::vector<std::size_t> Find(const CVCardIndex& index) const;

private:
    struct Comparison
    {
        std::string property;
        std::string text;
    };
    static bool Compare(const Comparison& comparison, const ContactCard& card);

    std::vector<Comparison> m_comparisons;
};
} // namespace quorvane
